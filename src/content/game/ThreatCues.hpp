#pragma once
// Two cues about the walls' threat. DangerCue marks, in red on the lane just before the tanks,
// each lane whose nearest wall is close to them, pulsing faster as it comes. WallHitCue shows a
// wall reaching the tanks: a red flash over the screen, a shake of the camera and a thud, in
// the second before the lose panel.
#include <array>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace engine::ui {
class Image;
}

namespace content::game {

class DangerCue : public engine::Component {
 public:
  // One marker per lane, placed on the screen where the lane meets the tanks.
  std::array<engine::Ref<engine::ui::Image>, vs::kLaneCount> markers;
  // A wall within this many units of the tanks is marked.
  static constexpr float DangerDistance = 9.0f;

  // The distance of the nearest wall to the tanks in that lane, or a large number.
  static float NearestWall(int lane);

  void Update() override;

 private:
  float phase_ = 0;
};

class WallHitCue : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> flash;
  static constexpr float FlashSeconds = 0.9f;
  static constexpr float ShakeSeconds = 0.5f;

  // The cue has run for the level lost last (tests).
  bool Shown() const { return shown_; }

  void Update() override;

 private:
  void Begin();
  void End();
  vs::GameplayState seen_ = vs::GameplayState::Null;
  float left_ = 0;
  bool shown_ = false;
  bool shaking_ = false;
  engine::Vec3 cameraRest_{};
};

}  // namespace content::game
