#pragma once
// A named set of menu windows opened and closed together. Opening a group closes every other
// one and adds it to the manager's history. OpenWindow, CloseWindow and OpenLastWindow are
// what buttons call.
#include <string>
#include <vector>

#include "ui/TovuUiWindow.hpp"

namespace tovu {

class TovuUiWindowGroup {
 public:
  std::string name;       // the asset's own name: the back step stops at the one named "Lobby"
  std::string nameGroup;  // what InitWindowFindByName looks for
  std::vector<TovuUiWindow> windows;

  void InitWindows(engine::Transform* parent);
  void OpenWindow();
  void CloseWindow();
  void OpenLastWindow();

  bool IsEnabledWidnow() const { return isEnabledWindow; }
  void SetIsEnabledWidnow(bool value) { isEnabledWindow = value; }

 private:
  bool isEnabledWindow = false;  // not saved with the asset
};

void from_json(const nlohmann::json& j, TovuUiWindowGroup& group);

}  // namespace tovu
