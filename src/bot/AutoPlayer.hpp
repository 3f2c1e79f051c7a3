#pragma once
// The bot behind --autoplay. It plays the way a player does, through the pointer alone: every
// press, hold, swipe and tap is a touch injected into the input system, which applies it at
// the start of the next frame. It reads whatever game state it likes, but never calls the
// gameplay manager or a UI handler.
//
// Each frame (after the game's updates) it either goes on with a gesture in progress or picks
// the next one: the button that goes on (an ad's close button, a tutorial's close button, the
// rewarded ad for coins after every fourth level, NEXT, RETRY, PLAY) pressed at its centre, a
// rewarded ad watched to its end; quick taps during the boss fight; during play, a swipe that
// brings the towers matching the lanes' next walls into place, and a hold on the tank whose lane's
// next object it would hurt or collect. Decisions depend only on game state and the frame count.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {
class Tanks;
class UpgradeUI;
}  // namespace vs

namespace bot {

class AutoPlayer : public engine::EngineSystem {
 public:
  explicit AutoPlayer(engine::InputSystem& input) : input_(input) {}

  // Off, the bot never spends coins on upgrades (a soak that counts every coin paid needs it).
  void SetBuysUpgrades(bool buys) { buysUpgrades_ = buys; }

  void LateFrame() override;

  // What the bot sees in one lane: the nearest object still coming down it.
  struct LaneTarget {
    enum class Kind { None, Wall, Pickup };
    Kind kind = Kind::None;
    int color = 0;  // a wall's colour (vs::VSColor)
    float z = 0;    // distance along the lane from the tanks' line
  };
  // The number of left shifts (0, 1 or 2) that puts the most tower colours equal to their
  // lane's next wall, the nearest walls counting most; 0 when nothing is gained. Lane L's
  // tank carries tower towerIndex[L] (of colour colorOfTower[towerIndex[L]]); a left shift
  // gives it tower towerIndex[L] + 1 (mod 3).
  static int BestShift(const std::array<LaneTarget, vs::kLaneCount>& lanes,
                       const std::array<int, vs::kLaneCount>& towerIndex,
                       const std::array<int, vs::kLaneCount>& colorOfTower);
  // The lane to fire in: the nearest object a shot of the lane's colour hurts or collects; -1
  // when every lane's next object would be healed (or there is none).
  static int LaneToFire(const std::array<LaneTarget, vs::kLaneCount>& lanes,
                        const std::array<int, vs::kLaneCount>& laneColors);

 private:
  // One pointer step of a gesture, done `wait` frames after the previous one.
  struct Step {
    int wait = 0;
    engine::PointerEvent::Kind kind = engine::PointerEvent::Kind::Down;
    engine::Vec2 position;
  };

  bool RunScript();
  void Touch(engine::PointerEvent::Kind kind, engine::Vec2 position);
  void Release();
  void Press(engine::Vec2 position, int holdFrames);
  bool PressButtons(std::initializer_list<std::string_view> names);
  bool TapBoss();
  // Between levels, with coins for a purchase: the lobby instead of NEXT or RETRY, the upgrade
  // drawer opened, the least upgraded gun bought until the coins run short, the drawer closed.
  bool BuyUpgrades();
  // Presses a visible, interactable button of that name once it has settled; false if none.
  bool PressNamedButton(std::string_view name);
  // The duel: a tap when the swinging needle is about to point at the best zone.
  bool TapDuel();
  bool SitThroughAd();
  bool WatchRewardedAd();
  bool InterstitialCloseShown();
  bool ButtonShown(std::string_view name);
  void Play();
  void SwipeTowers(int shift, const vs::Tanks& leftTank, const vs::Tanks& rightTank);
  void HoldLaneToFire(const std::array<LaneTarget, vs::kLaneCount>& lanes,
                      const std::array<int, vs::kLaneCount>& laneColor,
                      const std::array<vs::Tanks*, vs::kLaneCount>& tank);

  engine::InputSystem& input_;

  bool buysUpgrades_ = true;
  // The steps still to do are script_[scriptNext_..]; emptied once all are done, so the buffer
  // keeps its room and a gesture never allocates (a deque takes and frees blocks as it goes).
  std::vector<Step> script_;
  std::size_t scriptNext_ = 0;
  bool down_ = false;
  engine::Vec2 at_;
  int holdLane_ = -1;
  int idleFrames_ = 0;  // frames to wait before the next decision
  engine::Ref<engine::ui::Button> seenButton_;
  // The buttons there are, found once a frame (every search of one frame shares them).
  const std::vector<engine::ui::Button*>& Buttons();
  std::vector<engine::ui::Button*> buttons_;  // the button search's buffer, kept between frames
  std::int64_t buttonsFrame_ = -1;            // the frame buttons_ was filled in
  std::vector<vs::UpgradeUI*> rows_;          // the drawer's rows, likewise
  int seenFrames_ = 0;
  bool shopping_ = false;  // on the way to the lobby to buy upgrades
  float needleAngle_ = 0;  // the duel needle's last angle, for where it goes next
  bool needleSeen_ = false;
};

}  // namespace bot
