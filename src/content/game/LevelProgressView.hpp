#pragma once
// The progress panel of a level in play: "dealt with / total" over a gauge, and the level's
// number. Reads the gameplay manager's current level; the texts change only when the numbers do.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace content::game {

class LevelProgressView : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> countText;  // "3/12"
  engine::Ref<engine::ui::Image> gauge;     // filled by the share dealt with
  engine::Ref<engine::ui::Text> levelText;  // "LEVEL 4"

  void OnEnable() override;
  void Update() override;

 private:
  int shownCount_ = -1;
  int shownTotal_ = -1;
  int shownLevel_ = -1;
};

}  // namespace content::game
