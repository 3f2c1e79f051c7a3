// The game's input as a scene builder puts it together: asleep until the scene loads, switched
// on by the starter, the mapping listening to the gestures only once start-up is over.
#include <gtest/gtest.h>

#include <memory>

#include "content/game/GameInput.hpp"
#include "core/TovuGameCore.hpp"
#include "engine/Engine.hpp"
#include "engine/Resources.hpp"
#include "engine/SceneObject.hpp"
#include "engine/input/actions/UiEventSystem.hpp"
#include "engine/input/actions/UiInputModule.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/gameplay/VSKeyboardTankInput.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "input/PointerInputManager.hpp"
#include "input/TovuGestureController.hpp"
#include "input/TovuInputDelayStarter.hpp"
#include "support/TestWorld.hpp"

namespace {

using namespace engine;
using tovu::TovuGameCore;
using CoreState = TovuGameCore::CoreState;

// The subscription step called straight, as the start-up wait would call it again.
struct OpenMapping : vs::VSPlayerTankInputSystem {
  using VSPlayerTankInputSystem::TovuOnEnable;
};

// Member order matters here: `world` is built before `resources`, which takes its folder from
// `world.DataDir()`, and is destroyed after it.
class GameInputTest : public ::testing::Test {
 protected:
  GameInputTest() {
    settings = std::make_shared<vs::ZRGameManagerSO>();
    // The settings go in under their asset name before a scene is built, so the input added later
    // writes its mapping into this same object and the tests can read it back through `settings`.
    Resources::Put<vs::ZRGameManagerSO>(vs::ZRGameManagerSO::AssetName, settings);
  }
  // Builds a scene holding only the game input and opens it.
  void OpenInputScene() {
    // The builder captures the fixture and fills `parts`, so the parts are usable once the scene
    // has loaded. Whether the pointer input is awake has to be read in here, because loading wakes
    // the component before control returns to the test.
    Engine::RegisterScene("GameInputTest", [this](Scene& s) {
      parts = content::AddGameInput(s);
      awakeWhileBuilding = parts.pointerInput->Awoken();
    });
    world.Engine().LoadFirstScene("GameInputTest");
  }

  testing_support::TestWorld world;
  gameplay_test::EmptyResources resources{world.DataDir() / "resources"};
  std::shared_ptr<vs::ZRGameManagerSO> settings;
  content::GameInputParts parts;
  // Starts as true, so a builder that never ran fails the check instead of passing it by default.
  bool awakeWhileBuilding = true;
};

TEST_F(GameInputTest, WakesWithItsSceneAndTheStarterSwitchesThePointerPathOn) {
  // Start-up is left unfinished on purpose of the first half: the pointer path may come up, but
  // the mapping has to hold back until `SetLoadedAllSystems`.
  TovuGameCore::SetState(CoreState::LoadedWaitSystems);
  OpenInputScene();
  EXPECT_FALSE(awakeWhileBuilding);
  ASSERT_NE(parts.pointerInput->Controls(), nullptr);
  EXPECT_EQ(parts.uiInputModule->actionsAsset, parts.pointerInput->Controls()->SharedAsset())
      << "the UI module reads the pointer controls' own asset";
  // The casts give the braced list one element type; without them the loop could not deduce what
  // it runs over.
  for (Component* c : {static_cast<Component*>(parts.eventSystem.Get()),
                       static_cast<Component*>(parts.uiInputModule.Get()),
                       static_cast<Component*>(parts.pointerInput.Get()),
                       static_cast<Component*>(parts.gestures.Get())})
    EXPECT_FALSE(c->Enabled()) << c->TypeName();
  EXPECT_EQ(settings->tanksInputSystem.Get(), parts.tankInput.Get());
  EXPECT_EQ(parts.keyboard->GetComponent<vs::VSPlayerTankInputSystem>(), parts.tankInput.Get());
  EXPECT_EQ(parts.gestures->inputManager.Get(), parts.pointerInput.Get());

  // Ten frames outlast the starter's delay. It enables the four components and then switches
  // itself off.
  world.Step(10);
  EXPECT_TRUE(parts.eventSystem->Enabled());
  EXPECT_TRUE(parts.uiInputModule->Enabled());
  EXPECT_TRUE(parts.pointerInput->Enabled());
  EXPECT_TRUE(parts.gestures->Enabled());
  EXPECT_FALSE(parts.starter->Enabled());
  EXPECT_EQ(input::UiEventSystem::Current(), parts.eventSystem.Get());
  EXPECT_EQ(parts.pointerInput->Pressed.Count(), 1u)
      << "the gestures listen to the pointer bindings";
  // The chain has two links, made at different times: gestures to pointer bindings with the
  // starter, mapping to gestures after start-up. Here the first exists and the second does not.
  EXPECT_EQ(parts.tankInput->SubscribedTo(), nullptr) << "start-up is not over yet";
  EXPECT_EQ(parts.gestures->Pressed.Count(), 0u);

  TovuGameCore::SetLoadedAllSystems();
  world.Step(2);
  EXPECT_EQ(parts.tankInput->SubscribedTo(), parts.gestures.Get());
  EXPECT_EQ(parts.gestures->Pressed.Count(), 1u);

  // A press now reaches the mapping.
  int presses = 0;
  // The handler refers to a local variable while the mapping lives on in the fixture, so no
  // further press may start once the test body ends.
  parts.tankInput->OnPressStarted += [&presses] { ++presses; };
  InputSystem::Current()->InjectMouseButton(MouseButton::Left, true, {100, 100});
  world.Step();
  EXPECT_EQ(presses, 1);
  InputSystem::Current()->InjectMouseButton(MouseButton::Left, false, {100, 100});
  world.Step();
}

TEST_F(GameInputTest, EnablingTheMappingAgainLeavesOneSubscriptionPerGesture) {
  TovuGameCore::SetState(CoreState::LoadedAllSystems);
  OpenInputScene();
  world.Step(10);
  vs::VSPlayerTankInputSystem& mapping = *parts.tankInput;
  tovu::TovuGestureController& gestures = *parts.gestures;
  // Reads the six gesture events afresh at each call, so one comparison covers them all and shows
  // which one is off.
  auto counts = [&] {
    return std::vector<std::size_t>{gestures.Pressed.Count(), gestures.UpdatePressed.Count(),
                                    gestures.Tapped.Count(),  gestures.Released.Count(),
                                    gestures.Swiped.Count(),  gestures.PotentiallySwiped.Count()};
  };
  // Round brackets make six elements of value 1; braces would make the two elements 6 and 1.
  EXPECT_EQ(counts(), std::vector<std::size_t>(6, 1));
  // Off and on with no frame between, then on again while already on. Either could add a second
  // handler, and each gesture would then reach the mapping twice.
  mapping.SetEnabled(false);
  mapping.SetEnabled(true);
  world.Step(2);
  mapping.SetEnabled(true);
  world.Step(2);
  EXPECT_EQ(counts(), std::vector<std::size_t>(6, 1));
  mapping.SetEnabled(false);
  world.Step(2);
  EXPECT_EQ(counts(), std::vector<std::size_t>(6, 0));
  // The first mapping is off, so the ones counted below come from this second mapping alone. By
  // then it has had two frames to subscribe, and two direct calls must replace its handlers, not
  // add to them.
  auto* open = CreateObject("Open").AddComponent<OpenMapping>();
  world.Step(2);
  open->TovuOnEnable();
  open->TovuOnEnable();
  EXPECT_EQ(counts(), std::vector<std::size_t>(6, 1));
  Destroy(open->Owner());
  world.Step();
  EXPECT_EQ(counts(), std::vector<std::size_t>(6, 0));
  // Switched on again first, so there are subscriptions for the destruction to remove; with the
  // mapping still off, zero would prove nothing.
  mapping.SetEnabled(true);
  world.Step(2);
  Destroy(mapping.Owner());
  world.Step();
  EXPECT_EQ(counts(), std::vector<std::size_t>(6, 0)) << "a destroyed mapping is called no more";
}

// The settings slot is filled before the input is added, so `AddGameInput` must reuse that mapping
// and put the keyboard on its object. A second mapping would answer each gesture as well.
TEST_F(GameInputTest, ALiveMappingInTheSettingsIsKeptAndGivenTheKeyboard) {
  world.OpenEmptyScene();
  auto* existing = CreateObject("FromTemplate").AddComponent<vs::VSPlayerTankInputSystem>();
  settings->tanksInputSystem = existing;
  parts = content::AddGameInput(*Engine::Get().ActiveScene());
  EXPECT_EQ(parts.tankInput.Get(), existing);
  EXPECT_EQ(settings->tanksInputSystem.Get(), existing);
  EXPECT_EQ(existing->GetComponent<vs::VSKeyboardTankInput>(), parts.keyboard.Get());
  EXPECT_EQ(Engine::Get().FindObjectsOfType<vs::VSPlayerTankInputSystem>().size(), 1u);
  // Called again (another scene load): no second keyboard on it.
  content::AddGameInput(*Engine::Get().ActiveScene());
  EXPECT_EQ(Engine::Get().FindObjectsOfType<vs::VSKeyboardTankInput>().size(), 1u);
}

}  // namespace
