#pragma once
// A strip that tells the player when their progress is not being saved (a read-only or damaged
// save file, a full disk, a save made by a newer game), with the reason in a few words, wherever
// they are: lobby, play, results. It also tells, in the lobby after a start, that a damaged
// save was restored and from when. While saves fail it has the store try them again.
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
  static constexpr const char* DamagedTitle = "SAVE DAMAGED";
  static constexpr const char* Restored = "Your save was damaged; restored from {0}";
  static constexpr const char* Recovered = "Your save was damaged; what could be read was kept";
  static constexpr const char* Lost = "Your save was damaged and could not be restored";

  engine::Ref<engine::SceneObject> strip;  // shown while saving does not work
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> reason;
  engine::Ref<engine::SceneObject> lobby;  // where a restored save is told of

  void OnEnable() override;
  void Update() override;

 private:
  bool shown_ = false;
  std::string shownText_;
  int shownGeneration_ = -1;
  bool shownInLobby_ = true;
  bool recoveryTold_ = false;  // the lobby showed it and was left since
  bool recoveryShowing_ = false;
};

// Puts the notice over the game's canvas, above the panels, clear of the tanks.
void AddSaveNotice(const GameUiParts& ui);

}  // namespace content::game
