#pragma once
// What an upgrade row tells the player besides its level: which tank it belongs to (named by its
// place on the track and tinted in that lane's colour), what the next gun level gives, and
// whether the coins are there. The buy button is greyed while they are not; a tap on it then
// shakes it and says how many coins are missing.
#include <string>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace vs {
class Upgrade;
class UpgradeUI;
}  // namespace vs

namespace content::game {

class UpgradeRowLook : public engine::Component {
 public:
  engine::Ref<vs::UpgradeUI> row;
  engine::Ref<engine::ui::Text> caption;    // "LEFT TANK"
  engine::Ref<engine::ui::Image> laneMark;  // tinted with the lane's colour
  engine::Ref<engine::ui::Text> nextLevel;  // "Next level: +1 damage"
  engine::Ref<engine::ui::Image> buyFace;
  engine::Ref<engine::ui::Image> buyLip;          // the darker edge under the face
  engine::Ref<engine::ui::Text> missing;          // "Need 40 more coins", shown for a moment
  engine::Ref<engine::SceneObject> missingPanel;  // what is shown and hidden
  engine::Color buyColour;

  // The buy button's own handler: buys when the coins are there and says what the tap bought
  // ("+100 toward level 1", or the new level), otherwise shows why not.
  void Buy();
  static std::string BoughtText(int levelBefore, int experienceBefore, const vs::Upgrade& now);
  bool Affordable() const;

  void Start() override;
  void Update() override;

  static constexpr float MissingSeconds = 1.6f;

 private:
  void Refresh();
  // The note under the row (why not, or what was bought) in that colour, for a moment.
  void ShowNote(engine::Color colour);
  int shownLevel_ = -1;
  int shownAffordable_ = -1;
  int shownGeneration_ = -1;
  float missingLeft_ = 0;
  engine::Vec2 facePlace_{};
  bool facePlaced_ = false;
};

}  // namespace content::game
