#include "bot/AutoPlayer.hpp"

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/tanks/Tower.hpp"
#include "game/ui/VSUiManager.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "game/upgrades/UpgradeUI.hpp"
#include "game/walls/Buff.hpp"
#include "game/walls/Coin.hpp"
#include "game/walls/Wall.hpp"
#include "game/winscene/VSBossJoystick.hpp"
#include "game/winscene/VSWinScene.hpp"
#include "monetisation/TovuAdController.hpp"

namespace bot {

namespace {

using Kind = engine::PointerEvent::Kind;
constexpr int kFinger = 1;
using engine::Screen;
// Objects further up the lane than this are still coming out of the portals.
constexpr float kFarthestZ = 25;
// A swipe: this far sideways over three frames (the gesture wants 10 px within 0.5 s).
constexpr float kSwipeDistance = 180;
// Frames a button must have been on screen before it is pressed (panels fade in).
constexpr int kButtonSettleFrames = 20;
// The buttons that go on, the first visible one wins.
// An interstitial's close button comes first.
const std::initializer_list<std::string_view> kGoOnButtons = {
    "AdCloseButton", "CloseOnBoard", "NextButton", "RetryButton", "ResumeButton", "StartButton"};
const std::initializer_list<std::string_view> kRewardedAdButton = {"WatchAdButton"};
// The bot takes the rewarded ad after every this many levels won, so the runs between meet
// the interstitials too (a rewarded ad holds them off for a while).
constexpr int kLevelsPerRewardedAd = 4;

// The button's place in the list, or the list's size for any other button.
std::size_t GoOnRank(std::initializer_list<std::string_view> names, std::string_view name) {
  std::size_t i = 0;
  for (std::string_view n : names) {
    if (name == n) return i;
    ++i;
  }
  return i;
}

bool OnScreen(engine::Vec2 p) {
  return p.x >= 0 && p.x < Screen::kWidth && p.y >= 0 && p.y < Screen::kHeight;
}

std::optional<engine::Vec2> ScreenOf(engine::Vec3 world) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  const engine::Vec3 p = camera->WorldToScreenPoint(world);
  if (p.z <= 0) return std::nullopt;  // behind the camera
  const engine::Vec2 screen{p.x, p.y};
  if (!OnScreen(screen)) return std::nullopt;
  return screen;
}

// Where a finger presses a tank: its body, a little above the ground.
std::optional<engine::Vec2> ScreenOfTank(const vs::Tanks& tank) {
  return ScreenOf(tank.GetTransform().Position() + engine::Vec3{0, 0.7f, 0});
}

}  // namespace

// ---- decisions ------------------------------------------------------------------------------

int AutoPlayer::BestShift(const std::array<LaneTarget, vs::kLaneCount>& lanes,
                          const std::array<int, vs::kLaneCount>& towerIndex,
                          const std::array<int, vs::kLaneCount>& colorOfTower) {
  std::array<float, vs::kLaneCount> score{};
  for (int shift = 0; shift < vs::kLaneCount; ++shift)
    for (int lane = 0; lane < vs::kLaneCount; ++lane) {
      const auto& t = lanes[static_cast<std::size_t>(lane)];
      if (t.kind != LaneTarget::Kind::Wall) continue;
      const int tower = (towerIndex[static_cast<std::size_t>(lane)] + shift) % vs::kLaneCount;
      if (colorOfTower[static_cast<std::size_t>(tower)] == t.color)
        score[static_cast<std::size_t>(shift)] += 1.0f / (std::max(t.z, 0.0f) + 2.0f);
    }
  int best = 0;
  for (int shift = 1; shift < vs::kLaneCount; ++shift)
    if (score[static_cast<std::size_t>(shift)] > score[static_cast<std::size_t>(best)] + 1e-4f)
      best = shift;
  return best;
}

int AutoPlayer::LaneToFire(const std::array<LaneTarget, vs::kLaneCount>& lanes,
                           const std::array<int, vs::kLaneCount>& laneColors) {
  int best = -1;
  for (int lane = 0; lane < vs::kLaneCount; ++lane) {
    const auto& t = lanes[static_cast<std::size_t>(lane)];
    const bool useful =
        t.kind == LaneTarget::Kind::Pickup ||
        (t.kind == LaneTarget::Kind::Wall && t.color == laneColors[static_cast<std::size_t>(lane)]);
    if (useful && (best < 0 || t.z < lanes[static_cast<std::size_t>(best)].z)) best = lane;
  }
  return best;
}

// ---- gestures ---------------------------------------------------------------------------------

void AutoPlayer::Touch(Kind kind, engine::Vec2 position) {
  input_.InjectTouch(kind, kFinger, position);
  down_ = kind != Kind::Up;
  at_ = position;
}

void AutoPlayer::Release() {
  if (down_) Touch(Kind::Up, at_);
  holdLane_ = -1;
}

// Down now, up after holdFrames (a tap or a button press).
void AutoPlayer::Press(engine::Vec2 position, int holdFrames) {
  Touch(Kind::Down, position);
  script_.push_back({holdFrames, Kind::Up, position});
}

bool AutoPlayer::RunScript() {
  if (scriptNext_ == script_.size()) return false;
  Step& next = script_[scriptNext_];
  if (next.wait > 0) {
    --next.wait;
    return true;
  }
  const Step step = next;
  if (++scriptNext_ == script_.size()) {
    script_.clear();
    scriptNext_ = 0;
  }
  Touch(step.kind, step.position);
  return true;
}

void AutoPlayer::LateFrame() {
  if (RunScript()) return;
  if (idleFrames_ > 0) {
    --idleFrames_;
    return;
  }
  if (TapDuel()) return;
  if (TapBoss()) return;
  if (SitThroughAd()) return;
  if (WatchRewardedAd()) return;
  if (BuyUpgrades()) return;
  if (PressButtons(kGoOnButtons)) return;
  const auto* manager = vs::ZRGameManager::ExistingInstance();
  if (manager && manager->CurrentGameplayState() == vs::GameplayState::Game &&
      !manager->IsPause()) {
    Play();
    return;
  }
  Release();
}

// ---- lobby and panels ---------------------------------------------------------------------------

const std::vector<engine::ui::Button*>& AutoPlayer::Buttons() {
  // Within a frame nothing the bot does adds or removes a button: its touches land next frame.
  const std::int64_t frame = engine::Time::FrameCount();
  if (buttonsFrame_ != frame) {
    engine::Engine::Get().FindObjectsOfType(buttons_);
    buttonsFrame_ = frame;
  }
  return buttons_;
}

bool AutoPlayer::PressButtons(std::initializer_list<std::string_view> names) {
  // The visible button whose name comes earliest in the list.
  engine::ui::Button* found = nullptr;
  engine::Vec2 centre;
  std::size_t foundRank = names.size();
  for (auto* button : Buttons()) {
    // The name first: asking whether a button is interactable walks its parents.
    const std::size_t rank = GoOnRank(names, button->Owner().Name());
    if (rank >= foundRank || !button->IsInteractable()) continue;
    auto* rect = button->Owner().GetComponent<engine::ui::RectTransform>();
    if (!rect) continue;
    const engine::Vec2 c = rect->ScreenRect().Center();
    if (!OnScreen(c)) continue;
    found = button;
    centre = c;
    foundRank = rank;
  }
  if (!found) {
    seenButton_ = nullptr;
    seenFrames_ = 0;
    return false;
  }
  if (seenButton_.Get() != found) {
    seenButton_ = found;
    seenFrames_ = 0;
  }
  Release();
  if (++seenFrames_ < kButtonSettleFrames) return true;
  Press(centre, 2);
  seenFrames_ = 0;
  idleFrames_ = kButtonSettleFrames;
  return true;
}

// ---- upgrades ----------------------------------------------------------------------------------

namespace {

// The drawer's row of the least upgraded gun (the first of equals), or null.
vs::UpgradeUI* LeastUpgradedRow(std::vector<vs::UpgradeUI*>& rows) {
  vs::UpgradeUI* best = nullptr;
  engine::Engine::Get().FindObjectsOfType(rows);
  for (auto* row : rows) {
    if (!row->currentUpgrade) continue;
    if (!best || row->currentUpgrade->Level() < best->currentUpgrade->Level() ||
        (row->currentUpgrade->Level() == best->currentUpgrade->Level() &&
         row->currentUpgrade->Experience() < best->currentUpgrade->Experience()))
      best = row;
  }
  return best;
}

}  // namespace

bool AutoPlayer::PressNamedButton(std::string_view name) { return PressButtons({name}); }

bool AutoPlayer::BuyUpgrades() {
  if (!buysUpgrades_) return false;
  const auto* manager = vs::ZRGameManager::ExistingInstance();
  const vs::VSUiManager* ui = vs::VSUiManager::Instance();
  if (!manager || !ui) return false;
  const vs::GameplayStatus status = ui->currentStatus;
  if (status != vs::GameplayStatus::LevelCompleted && status != vs::GameplayStatus::LevelLose &&
      status != vs::GameplayStatus::MainMenu && status != vs::GameplayStatus::UpgradePanel)
    return false;  // in play: no shopping, and no search of the drawer's rows
  vs::UpgradeUI* row = LeastUpgradedRow(rows_);
  const bool canBuy = row && manager->Coins() >= row->currentUpgrade->Cost;
  switch (status) {
    case vs::GameplayStatus::LevelCompleted:
    case vs::GameplayStatus::LevelLose:
      // A result panel: the lobby when a purchase can be paid.
      if (!canBuy) return false;
      shopping_ = true;
      return PressNamedButton("LobbyButton");
    case vs::GameplayStatus::MainMenu:
      if (!canBuy) {
        shopping_ = false;
        return false;
      }
      return PressNamedButton("buttonUpgradeUI");
    case vs::GameplayStatus::UpgradePanel: {
      if (!canBuy) return PressNamedButton("buttonUpgradeUI");  // closed again
      auto* buy = row->Owner().GetTransform().Find("Buy");
      auto* rect = buy ? buy->Owner().GetComponent<engine::ui::RectTransform>() : nullptr;
      if (!rect) return false;
      const engine::Vec2 c = rect->ScreenRect().Center();
      Release();
      // The drawer slides up first; press once it is on the screen and still.
      if (!OnScreen(c) || ++seenFrames_ < kButtonSettleFrames) return true;
      Press(c, 2);
      seenFrames_ = 0;
      idleFrames_ = 6;
      return true;
    }
    default:
      return false;
  }
}

// ---- the duel -----------------------------------------------------------------------------------

bool AutoPlayer::TapDuel() {
  const vs::VSWinScene* duel = vs::VSWinScene::Instance.Get();
  if (!duel || !duel->joystick || !duel->joystick->ActiveInHierarchy()) {
    needleSeen_ = false;
    return false;
  }
  if (!duel->isTickTimer) {
    Release();
    needleSeen_ = false;
    return true;
  }
  const auto* gauge = duel->joystick->GetComponent<vs::VSBossJoystick>();
  if (!gauge || !gauge->cursor) return false;
  // The needle's signed angle from upright, and where it will be when the tap lands.
  const engine::Quat q = gauge->cursor->GetTransform().LocalRotation();
  const float angle = 2.0f * std::asin(std::clamp(q.z, -1.0f, 1.0f)) * (q.w < 0 ? -1.0f : 1.0f);
  const bool seen = needleSeen_;
  const float next = angle + (angle - needleAngle_);
  needleAngle_ = angle;
  needleSeen_ = true;
  // The tap is read on the next frame, before or after the needle moves: both places must be
  // in a bright zone (x3 or x5), the first the needle comes to, as a player aims. With little
  // time left any zone will do.
  auto bright = [](float a) {
    return vs::VSBossJoystick::Multiplier(std::abs(std::sin(a * 0.5f))) >= 3;
  };
  const bool good = seen && bright(angle) && bright(next);
  if (good || duel->Timer() < 0.6f) {
    Release();
    Press({Screen::kWidth * 0.5f, Screen::kHeight * 0.8f}, 2);
    idleFrames_ = 2;
    needleSeen_ = false;
  }
  return true;
}

// ---- ads ------------------------------------------------------------------------------------

// While an ad is being prepared or is on screen, the only button the bot presses is an
// interstitial's close button once it is there; a rewarded ad is watched to its end.
bool AutoPlayer::SitThroughAd() {
  const auto* ads = tovu::TovuAdController::ExistingInstance();
  if (!ads || !ads->showAdStarted) return false;
  if (InterstitialCloseShown()) return PressButtons(kGoOnButtons);
  Release();
  seenButton_ = nullptr;
  seenFrames_ = 0;
  return true;
}

// On the completed panel of every fourth level won, the rewarded ad for coins.
bool AutoPlayer::WatchRewardedAd() {
  const auto* manager = vs::ZRGameManager::ExistingInstance();
  if (!manager || manager->Level() % kLevelsPerRewardedAd != 0) return false;
  if (!ButtonShown(*kRewardedAdButton.begin())) return false;
  return PressButtons(kRewardedAdButton);
}

bool AutoPlayer::InterstitialCloseShown() { return ButtonShown("AdCloseButton"); }

bool AutoPlayer::ButtonShown(std::string_view name) {
  for (auto* button : Buttons())
    if (button->Owner().Name() == name && button->IsInteractable()) return true;
  return false;
}

// ---- the boss fight
// -------------------------------------------------------------------------------

bool AutoPlayer::TapBoss() {
  auto* battle = vs::ZRBossBattle::Instance.Get();
  if (!battle || battle->State() != vs::State::Bossfightinprogress) return false;
  // A press and a release every four frames: each press is a blow's worth of energy.
  Release();
  Press({Screen::kWidth * 0.5f, Screen::kHeight * 0.55f}, 2);
  idleFrames_ = 1;
  return true;
}

// ---- play
// ------------------------------------------------------------------------------------------

namespace {

using LaneTarget = AutoPlayer::LaneTarget;

// What the bot reads of the tanks: each one, the tower it carries, the colour it fires, every
// tower's colour, and whether a tower is on its way.
struct TankView {
  std::array<vs::Tanks*, vs::kLaneCount> tank{};
  std::array<int, vs::kLaneCount> towerIndex{};
  std::array<int, vs::kLaneCount> laneColor{};
  std::array<int, vs::kLaneCount> colorOfTower{};
  bool moving = false;
};

// Nothing while the tanks or their towers are not all there.
std::optional<TankView> ReadTanks(vs::ZRGameManager& manager) {
  vs::ZRGameManagerSO* settings = manager.Settings();
  const auto& tanks = manager.SpawnTanks();
  if (!settings || tanks.size() != vs::kLaneCount) return std::nullopt;
  TankView view;
  auto& [tank, towerIndex, laneColor, colorOfTower, moving] = view;
  for (std::size_t i = 0; i < vs::kLaneCount; ++i) {
    tank[i] = tanks[i].Get();
    vs::Tower* tower = settings->spawnTowers[i].Get();
    if (!tank[i] || !tower) return std::nullopt;
    colorOfTower[i] = static_cast<int>(tower->color);
    moving = moving || tower->IsFlip();
  }
  for (std::size_t i = 0; i < vs::kLaneCount; ++i) {
    towerIndex[i] = tank[i]->NumberCollor();
    const vs::Tower* carried = tank[i]->targetTower.Get();
    laneColor[i] = carried ? static_cast<int>(carried->color)
                           : colorOfTower[static_cast<std::size_t>(towerIndex[i])];
  }
  return view;
}

// Each lane's next object: the nearest still coming that a shot would meet first.
std::array<LaneTarget, vs::kLaneCount> NextInLanes(
    vs::ZRGameManager& manager, const std::array<vs::Tanks*, vs::kLaneCount>& tank) {
  std::array<LaneTarget, vs::kLaneCount> lanes{};
  if (const vs::Level* level = manager.CurrentGameLevel()) {
    for (const auto& object : level->LevelObjects) {
      engine::SceneObject* instance = object.CurrentObject();
      if (!instance || !instance->ActiveInHierarchy()) continue;
      LaneTarget t;
      if (const auto* wall = instance->GetComponent<vs::Wall>()) {
        t.kind = LaneTarget::Kind::Wall;
        t.color = static_cast<int>(wall->Color());
      } else if (instance->GetComponent<vs::Coin>() || instance->GetComponent<vs::Buff>()) {
        t.kind = LaneTarget::Kind::Pickup;
      } else {
        continue;
      }
      const engine::Vec3 p = instance->GetTransform().Position();
      std::size_t lane = 0;
      for (std::size_t i = 1; i < vs::kLaneCount; ++i)
        if (std::abs(p.x - tank[i]->GetTransform().Position().x) <
            std::abs(p.x - tank[lane]->GetTransform().Position().x))
          lane = i;
      t.z = p.z - tank[lane]->GetTransform().Position().z;
      if (t.z < -0.5f || t.z > kFarthestZ) continue;
      if (lanes[lane].kind == LaneTarget::Kind::None || t.z < lanes[lane].z) lanes[lane] = t;
    }
  }
  return lanes;
}

}  // namespace

void AutoPlayer::Play() {
  const std::optional<TankView> view = ReadTanks(*vs::ZRGameManager::ExistingInstance());
  if (!view) return;
  const auto& [tank, towerIndex, laneColor, colorOfTower, moving] = *view;

  const std::array<LaneTarget, vs::kLaneCount> lanes =
      NextInLanes(*vs::ZRGameManager::ExistingInstance(), tank);
  if (moving) return;  // a tower on its way fires nothing; decide again once it stands

  const int shift = BestShift(lanes, towerIndex, colorOfTower);
  if (shift != 0) {
    SwipeTowers(shift, *tank[0], *tank[vs::kLaneCount - 1]);
    return;
  }
  HoldLaneToFire(lanes, laneColor, tank);
}

// One left swipe moves each tower one tank on; two are one right swipe.
void AutoPlayer::SwipeTowers(int shift, const vs::Tanks& leftTank, const vs::Tanks& rightTank) {
  Release();
  const auto left = ScreenOfTank(leftTank);
  const auto right = ScreenOfTank(rightTank);
  const float y = (left && right ? std::max(left->y, right->y) : Screen::kHeight * 0.3f) + 220;
  const engine::Vec2 from{
      Screen::kWidth * 0.5f + (shift == 1 ? kSwipeDistance : -kSwipeDistance) * 0.5f, y};
  const float dx = shift == 1 ? -kSwipeDistance : kSwipeDistance;
  Touch(Kind::Down, from);
  script_.push_back({0, Kind::Move, from + engine::Vec2{dx / 3, 0}});
  script_.push_back({0, Kind::Move, from + engine::Vec2{dx * 2 / 3, 0}});
  script_.push_back({0, Kind::Up, from + engine::Vec2{dx, 0}});
  idleFrames_ = 2;
}

// Holds the tank of the lane worth firing in; lets go first when another lane is held.
void AutoPlayer::HoldLaneToFire(const std::array<LaneTarget, vs::kLaneCount>& lanes,
                                const std::array<int, vs::kLaneCount>& laneColor,
                                const std::array<vs::Tanks*, vs::kLaneCount>& tank) {
  const int lane = LaneToFire(lanes, laneColor);
  if (lane == holdLane_) return;
  if (down_) {
    Release();  // the next frame presses the other tank
    return;
  }
  if (lane < 0) return;
  const auto at = ScreenOfTank(*tank[static_cast<std::size_t>(lane)]);
  if (!at) return;
  Touch(Kind::Down, *at);
  holdLane_ = lane;
}

}  // namespace bot
