// The menus with a gamepad: A presses the focused button, the d-pad moves the focus, Start
// pauses; the lobby's hint follows the device used last.
#include <gtest/gtest.h>

#include <string>

#include "content/GameSceneFixture.hpp"
#include "content/game/GameLook.hpp"
#include "content/game/GamepadMenus.hpp"
#include "engine/Time.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace content_test {
namespace {

using engine::GamepadSystem;
using vs::GameplayStatus;

class GamepadMenus : public GameSceneWorld {
 protected:
  GamepadSystem& Pad() { return *GamepadSystem::Current(); }
  content::game::GamepadMenuFocus& Focus() {
    return *Find("GameCanvas")->GetComponent<content::game::GamepadMenuFocus>();
  }
  std::string FocusedName() {
    engine::ui::Button* b = Focus().Focused();
    return b ? b->Owner().Name() : "";
  }
  bool FrameShown() { return Find("GamepadFocus") != nullptr; }
  void Press(engine::GamepadButton b) {
    Pad().InjectButton(b, true);
    world.Step();
    Pad().InjectButton(b, false);
    world.Step(2);
  }
  std::string Hint() { return Find("Hint")->GetComponent<engine::ui::Text>()->text; }
};

TEST_F(GamepadMenus, APlaysFromTheLobbyStartPausesAndTheDpadReachesTheLobbyButton) {
  OpenGame();
  EXPECT_FALSE(FrameShown()) << "no frame before the pad is used";
  Press(engine::GamepadButton::DpadUp);  // the first touch of the pad only shows the focus
  EXPECT_EQ(FocusedName(), "StartButton");
  EXPECT_TRUE(FrameShown());
  Press(engine::GamepadButton::A);
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  world.Step();
  EXPECT_FALSE(FrameShown()) << "during play the pad's buttons belong to the tanks";

  Press(engine::GamepadButton::Start);
  ASSERT_TRUE(Ui().panelPauseLevel->ActiveSelf());
  EXPECT_EQ(FocusedName(), "ResumeButton");
  EXPECT_TRUE(FrameShown());
  Press(engine::GamepadButton::DpadDown);
  EXPECT_EQ(FocusedName(), "LobbyButton");
  Press(engine::GamepadButton::DpadDown);
  EXPECT_EQ(FocusedName(), "LobbyButton") << "nothing further down on the card";
  Pad().InjectAxis(engine::GamepadAxis::LeftY, -1);  // the stick moves the focus too
  world.Step();
  Pad().InjectAxis(engine::GamepadAxis::LeftY, 0);
  world.Step();
  EXPECT_EQ(FocusedName(), "ResumeButton");
  Press(engine::GamepadButton::DpadDown);
  Press(engine::GamepadButton::A);
  ASSERT_TRUE(StepUntil([&] { return Ui().currentStatus == GameplayStatus::MainMenu; }, 2));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(GamepadMenus, TheHintAndTheFrameFollowTheDeviceUsedLast) {
  OpenGame();
  const std::string pointerHint = Hint();
  const int goldBefore = CountNear(*Shot("lobby-pointer"), content::game::palette::kGold);
  Press(engine::GamepadButton::DpadUp);
  EXPECT_NE(Hint().find("X, Y and B fire"), std::string::npos) << Hint();
  EXPECT_TRUE(FrameShown());
  // The gold frame round PLAY is drawn.
  EXPECT_GT(CountNear(*Shot("lobby-gamepad"), content::game::palette::kGold), goldBefore + 2000);
  engine::InputSystem::Current()->InjectKey(engine::Key::Left, true);
  engine::InputSystem::Current()->InjectKey(engine::Key::Left, false);
  world.Step(2);
  EXPECT_NE(Hint().find("Keys 1, 2 and 3 fire"), std::string::npos) << Hint();
  EXPECT_FALSE(FrameShown());
  engine::InputSystem::Current()->InjectMouseMove({360, 640});
  world.Step(2);
  EXPECT_EQ(Hint(), pointerHint);
}

}  // namespace
}  // namespace content_test
