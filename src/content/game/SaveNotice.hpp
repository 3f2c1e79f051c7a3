#pragma once
// A strip in the lobby that tells the player when their progress is not being saved (a
// read-only or damaged save file, a full disk), with the reason in a few words.
#include <string>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace engine::ui {
class Text;
}

namespace content::game {

struct GameUiParts;

class SaveNotice : public engine::Component {
 public:
  static constexpr const char* Title = "PROGRESS CANNOT BE SAVED";

  engine::Ref<engine::SceneObject> strip;  // shown while saving does not work
  engine::Ref<engine::ui::Text> reason;

  void OnEnable() override;
  void Update() override;

 private:
  bool shown_ = false;
  std::string shownReason_;
};

// Puts the notice on the lobby's title screen, drawn under the panels that open over it.
void AddSaveNotice(const GameUiParts& ui);

}  // namespace content::game
