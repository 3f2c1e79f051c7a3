#pragma once
// The framework's menu windows, in named groups of which one is open at a time. It keeps the
// history of opened groups for the back key (Escape) and back buttons. The game's own screens
// do not go through it.
#include <string>
#include <vector>

#include "core/TovuSingleton.hpp"
#include "ui/TovuUiManagerSettings.hpp"

namespace tovu {

class TovuUiManager : public TovuSingleton<TovuUiManager> {
 public:
  static constexpr const char* SettingsTag = "TovuUiManagerSettings";

  // History of opened groups, oldest first.
  std::vector<TovuUiWindowGroup*> openWindowGroups;

  // Start-up hook: writes its line; the loader's first-priority entry is Initialize.
  static void SubsystemRegistration();
  static void Initialize();

  // Makes the canvas and every window, then opens "Lobby". Called once by whoever sets the UI up.
  void InitWindows();
  void InitWindowFindByName(const std::string& names);
  void CloseAllGroup();
  void OpenLastWindow();

  bool WindowsCreated() const { return static_cast<bool>(canvas_); }
  const std::vector<TovuUiWindowGroup>& Groups() const;

  void Start() override;
  void Update() override;

 private:
  std::string Tag() const;

  std::vector<TovuUiWindowGroup>* windows = nullptr;  // the asset's own list
  TovuUiManagerSettings* settings = nullptr;
  engine::Ref<engine::SceneObject> canvas_;
};

}  // namespace tovu
