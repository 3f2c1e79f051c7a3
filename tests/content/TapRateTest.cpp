// The end-of-level fights tapped the way players tap, through the real game scene: at one to
// eight taps a second with a human's unevenness, by mouse, keys or a pad.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "content/GameSceneFixture.hpp"
#include "engine/Time.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "engine/ui/Text.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/boss/ZRBossValue.hpp"
#include "game/onboarding/VSOnBoarding.hpp"
#include "game/winscene/VSWinScene.hpp"

namespace content_test {
namespace {

using namespace engine;
using vs::GameplayState;
using vs::GameplayStatus;

enum class Device { Mouse, Space, LaneKey, Pad };

class TapRate : public GameSceneWorld {
 protected:
  // Plays the level of that number into its win with `gathered` coins picked up, then taps at
  // `rate` a second (each gap a random 70 % to 130 % of the mean) until a result panel opens.
  // Returns the coins the fight paid; ended says whether a panel opened within 90 s.
  int WinInto(int level, int gathered, double rate, Device device = Device::Mouse) {
    OpenGame();
    Manager().SetLevel(level);
    Click("StartButton");
    EXPECT_TRUE(StepUntil([&] { return Manager().CurrentGameplayState() == GameplayState::Game; }));
    world.StepSeconds(0.1);
    Manager().AddCoin(gathered);
    const int before = Manager().Coins();
    Manager().SetGameplayState(GameplayState::Win);
    std::mt19937 rng(static_cast<unsigned>(rate * 10));
    std::uniform_real_distribution<double> jitter(0.7, 1.3);
    double next = jitter(rng) / rate;
    double t = 0;
    ended = StepUntil(
        [&] {
          t += 1.0 / 60.0;  // the world's frame
          if (t >= next) {
            Tap(device);
            next += jitter(rng) / rate;
          }
          return Ui().currentStatus == GameplayStatus::LevelCompleted ||
                 Ui().currentStatus == GameplayStatus::LevelLose;
        },
        90);
    return Manager().Coins() - before;
  }
  static void Tap(Device device) {
    auto* input = InputSystem::Current();
    switch (device) {
      case Device::Mouse:
        input->InjectMouseButton(MouseButton::Left, true, {360, 640});
        input->InjectMouseButton(MouseButton::Left, false, {360, 640});
        break;
      case Device::Space:
      case Device::LaneKey: {
        const engine::Key key = device == Device::Space ? engine::Key::Space : engine::Key::Num2;
        input->InjectKey(key, true);
        input->InjectKey(key, false);
        break;
      }
      case Device::Pad:
        GamepadSystem::Current()->InjectButton(engine::GamepadButton::A, true);
        GamepadSystem::Current()->InjectButton(engine::GamepadButton::A, false);
        break;
    }
  }
  bool Won() { return ended && Ui().currentStatus == GameplayStatus::LevelCompleted; }
  static std::string Text(const engine::Ref<engine::ui::Text>& text) {
    return text ? text->text : "";
  }

  bool ended = false;
};

// Level 5 ends in the duel. However fast the player taps, a strike takes one tap: the others
// fall while the champion strikes and neither pay nor start a second strike, so the duel is won
// and pays what one tap a strike pays.
class DuelTapRate : public TapRate, public ::testing::WithParamInterface<double> {};

TEST_P(DuelTapRate, IsWonWithThreeStrikesPayingTheRunningProductOnce) {
  const int paid = WinInto(4, 100, GetParam());
  ASSERT_TRUE(Won()) << "lose panel: " << Text(Ui().loseReasonText);
  const auto strikes = vs::VSWinScene::Instance->StrikeMultipliers();
  ASSERT_EQ(strikes.size(), 3u);
  int expected = 0;
  int product = 100;
  std::string row;
  for (int m : strikes) {
    product *= m;
    expected += product;
    row += (row.empty() ? "" : "  ") + std::string("\u00d7") + std::to_string(m);
  }
  EXPECT_EQ(paid, expected);
  EXPECT_EQ(Manager().Level(), 5);
  EXPECT_EQ(Text(Ui().multiplierText), row) << "the row shows what each strike paid";
  EXPECT_TRUE(Ui().multiplierText->Owner().ActiveSelf());
  if (GetParam() == 8.0) Shot("duel-won-at-8-taps-a-second");
}

INSTANTIATE_TEST_SUITE_P(TapsASecond, DuelTapRate, ::testing::Values(1.0, 2.0, 3.0, 5.0, 8.0),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param)) + "PerSecond";
                         });

TEST_F(TapRate, ADuelNeverTappedIsLostToTheStrikeTimerAndSaysSo) {
  const int paid = WinInto(4, 100, 0.01);
  ASSERT_TRUE(ended);
  EXPECT_EQ(Ui().currentStatus, GameplayStatus::LevelLose);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Text(Ui().loseReasonText), "The strike timer ran out");
  Shot("duel-lost-to-the-timer");
}

// The first boss fight and the first duel each open with a card that holds the fight until it
// is closed, once.
TEST_F(TapRate, TheFirstFightOfEachKindOpensWithACardThatHoldsIt) {
  struct Case {
    int level;
    std::string_view key;
    const char* card;
  };
  for (const Case c : {Case{0, vs::VSOnBoarding::BossCardKey, "BossCard"},
                       Case{4, vs::VSOnBoarding::DuelCardKey, "DuelCard"}}) {
    SCOPED_TRACE(c.card);
    if (vs::ZRGameManager::HasInstance()) Manager().SetGameplayState(GameplayState::Lobby);
    world.Step();
    world.Store().SaveBool(c.key, false);
    if (!vs::ZRGameManager::HasInstance()) OpenGame();
    world.Store().SaveBool(c.key, false);
    Manager().SetLevel(c.level);
    Click("StartButton");
    ASSERT_TRUE(StepUntil([&] { return Manager().CurrentGameplayState() == GameplayState::Game; }));
    Manager().SetGameplayState(GameplayState::Win);
    ASSERT_TRUE(StepUntil([&] { return Find(c.card) != nullptr; }));
    EXPECT_EQ(Time::TimeScale(), 0);
    world.StepSeconds(2);
    if (c.level == 0) {
      EXPECT_EQ(vs::ZRBossBattle::Instance->State(), vs::State::BossJump);
    }
    EXPECT_FALSE(vs::VSWinScene::Instance->isTickTimer) << "no strike is timed under the card";
    Shot(std::string("card-") + c.card);
    Click("CloseOnBoard");
    world.Step();
    EXPECT_EQ(Find(c.card), nullptr);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(world.Store().LoadBool(c.key, false));
    ASSERT_TRUE(StepUntil(
        [&] {
          Tap(Device::Mouse);
          return Ui().currentStatus == GameplayStatus::LevelCompleted ||
                 Ui().currentStatus == GameplayStatus::LevelLose;
        },
        60));
  }
}

std::string DeviceName(Device device) {
  switch (device) {
    case Device::Mouse:
      return "Mouse";
    case Device::Space:
      return "Space";
    case Device::LaneKey:
      return "LaneKey";
    case Device::Pad:
      return "Pad";
  }
  return "?";
}

// The boss fight takes the keys and a pad as taps; five taps a second win it from each.
class BossTapDevice : public TapRate, public ::testing::WithParamInterface<Device> {};

TEST_P(BossTapDevice, ChargesTheGaugeAndWins) {
  WinInto(0, 10, 5, GetParam());
  EXPECT_TRUE(Won());
  EXPECT_EQ(Manager().Level(), 1);
  EXPECT_GT(vs::ZRBossBattle::Instance->bossValue->ScoreLevel, 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, BossTapDevice,
                         ::testing::Values(Device::Mouse, Device::Space, Device::LaneKey,
                                           Device::Pad),
                         [](const auto& info) { return DeviceName(info.param); });

}  // namespace
}  // namespace content_test
