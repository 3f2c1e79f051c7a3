/*
 * Checks how the core boots, how its state moves on and what outlives scene loads and engine
 * restarts. Tests on a GameWorld let the real boot run and read its phases back from the captured
 * log; tests on a TestWorld set the state by hand. The core is reached through static functions,
 * so each new world must find it reset: Unknown before boot, LoadedWaitSystems after it, and
 * LoadedAllSystems once SetLoadedAllSystems is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TovuGameCore.hpp"
#include "core/TovuMainThreadDispatcherPlayMode.hpp"
#include "core/TovuRootForSingletons.hpp"
#include "core/TovuRoutineQueue.hpp"
#include "core/TovuRoutines.hpp"
#include "engine/Engine.hpp"
#include "settings/TovuGameSettings.hpp"
#include "support/GameWorld.hpp"

using namespace engine;
using testing_support::GameWorld;
using testing_support::TestWorld;
using tovu::TovuGameCore;
using CoreState = TovuGameCore::CoreState;

namespace {

// The messages of the core's own lines, in order.
std::vector<std::string> CoreMessages(const Log::Capture& capture) {
  // A line counts only if it has both the core's coloured prefix and the closing tag, which are
  // then cut off. The line for the phase AfterSceneLoad comes out as just "AfterSceneLoad".
  const std::string open = "<color=#3399ff>[[Tovu] core] ";
  const std::string close = "</color>";
  std::vector<std::string> out;
  for (auto& text : capture.Texts(LogLevel::Info))
    if (text.starts_with(open) && text.ends_with(close))
      out.push_back(text.substr(open.size(), text.size() - open.size() - close.size()));
  return out;
}

// Lists direct children in their stored order, so comparing the result checks the order as well as
// the names.
std::vector<std::string> ChildNames(const Transform& t) {
  std::vector<std::string> out;
  for (auto* child : t.Children()) out.push_back(child->Owner().Name());
  return out;
}

TEST(TovuGameCoreTest, BootRunsThePhasesInOrderBringsUpTheSingletonsAndOpensTheSplash) {
  // The constructor already runs the boot, so its log lines are there before the first step.
  // GameWorld(false), used further down, holds the boot back until Boot() is called.
  GameWorld world;
  EXPECT_EQ(CoreMessages(world.LogCapture()),
            (std::vector<std::string>{"SubsystemRegistration", "AfterAssembliesLoaded",
                                      "BeforeSplashScreen", "BeforeSceneLoad",
                                      "State:LoadedWaitSystems", "AfterSceneLoad"}));
  EXPECT_EQ(TovuGameCore::State(), CoreState::LoadedWaitSystems);
  EXPECT_EQ(TovuGameCore::isDebugBuild, VARDO_DEBUG_BUILD != 0);

  TovuGameCore* core = TovuGameCore::Instance();
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->Owner().Name(), "[Tovu] GameCore");
  EXPECT_TRUE(core->Owner().GetScene()->IsPersistent());
  EXPECT_TRUE(core->DontSave());

  ASSERT_TRUE(tovu::TovuRootForSingletons::HasInstance());
  Transform* root = tovu::TovuRootForSingletons::Instance();
  EXPECT_EQ(root->Owner().Name(), "[Tovu] Singletons");
  EXPECT_TRUE(root->Owner().GetScene()->IsPersistent());
  EXPECT_EQ(ChildNames(*root),
            (std::vector<std::string>{"[Tovu] tovu::TovuMainThreadDispatcherPlayMode",
                                      "[Tovu] tovu::TovuRoutines", "[Tovu] tovu::TovuRoutineQueue",
                                      "[Tovu] tovu::TovuGameSettings"}));
  EXPECT_TRUE(world.LogCapture().ContainsAt(
      LogLevel::Info, "<color=gray>[tovu::TovuRoutines] Instantiated</color>"));
  EXPECT_TRUE(tovu::TovuGameSettings::HasInstance());
  // The singleton exists after boot but holds no asset, as no frame has run yet. Code that needs
  // the asset has to test for it separately from the instance.
  EXPECT_EQ(tovu::TovuGameSettings::Instance()->tovuGameSettingsSo, nullptr);

  // The splash load completes at the end of the first frame, never inside start-up.
  EXPECT_EQ(world.Engine().SceneCount(), 1);
  world.Step();
  ASSERT_EQ(world.Engine().SceneCount(), 2);
  EXPECT_EQ(world.Engine().ActiveScene()->Name(), "[Tovu]SplashScreen");
  auto messages = CoreMessages(world.LogCapture());
  EXPECT_EQ(messages.back(), "[Tovu]SplashScreenloaded");
  // While the intro plays (a second) nothing moves the core on.
  world.Step(50);
  EXPECT_EQ(TovuGameCore::State(), CoreState::LoadedWaitSystems);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

TEST(TovuGameCoreTest, LaterSceneLoadsDoNotBringTheSystemsUpAgain) {
  GameWorld world;
  world.Step();
  Engine::RegisterScene("CoreTestLevel", [](Scene&) {});
  // Without a mode the scene is added beside the open ones, while the second load closes them.
  // Both kinds of load are thus tried against the systems.
  world.Engine().LoadSceneAsync("CoreTestLevel");
  world.Step();
  world.Engine().LoadSceneAsync("CoreTestLevel", LoadSceneMode::Single);
  world.Step();
  auto messages = CoreMessages(world.LogCapture());
  // The one line comes from the boot itself; a second would mean that a scene load had started the
  // systems again.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "State:LoadedWaitSystems"), 1);
  EXPECT_EQ(world.Engine().FindObjectsOfType<tovu::TovuRoutines>().size(), 1u);
  // Each core singleton exists once (the loader may park more systems under the root).
  EXPECT_EQ(world.Engine().FindObjectsOfType<tovu::TovuRoutineQueue>().size(), 1u);
  EXPECT_EQ(world.Engine().FindObjectsOfType<tovu::TovuMainThreadDispatcherPlayMode>().size(), 1u);
  EXPECT_EQ(world.Engine().FindObjectsOfType<tovu::TovuGameSettings>().size(), 1u);
  // The single-mode load closed the first scene: core and singletons live on.
  ASSERT_NE(TovuGameCore::Instance(), nullptr);
  EXPECT_TRUE(tovu::TovuMainThreadDispatcherPlayMode::HasInstance());
}

TEST(TovuGameCoreTest, SetLoadedAllSystemsOnlyMovesOnFromLoadedWaitSystems) {
  struct Case {
    CoreState from;
    CoreState to;
  };
  // Only the third row moves. The last one shows that a repeated call keeps the state and does not
  // announce it again.
  const Case cases[] = {{CoreState::Unknown, CoreState::Unknown},
                        {CoreState::Starting, CoreState::Starting},
                        {CoreState::LoadedWaitSystems, CoreState::LoadedAllSystems},
                        {CoreState::LoadedAllSystems, CoreState::LoadedAllSystems}};
  // Verbose logging is a static switch and not part of a world, so its old value is kept and put
  // back after the loop.
  bool wasVerbose = Log::Verbose();
  Log::SetVerbose(true);
  for (const auto& c : cases) {
    TestWorld world;
    TovuGameCore::SetState(c.from);
    // Setting the starting state can write a state line of its own. Without the clear, the last
    // row could find "State:LoadedAllSystems" in the log although the call under test did nothing.
    world.LogCapture().Clear();
    TovuGameCore::SetLoadedAllSystems();
    EXPECT_EQ(TovuGameCore::State(), c.to) << tovu::ToString(c.from);
    bool moved = c.from != c.to;
    EXPECT_EQ(world.LogCapture().Contains("State:LoadedAllSystems"), moved)
        << tovu::ToString(c.from);
  }
  Log::SetVerbose(wasVerbose);
}

TEST(TovuGameCoreTest, WaitLoadAllCompletesOnTheFirstFrameWithAllSystemsLoaded) {
  TestWorld world;
  world.OpenEmptyScene();
  TovuGameCore::SetState(CoreState::LoadedWaitSystems);
  auto waiting = TovuGameCore::WaitLoadAll();
  world.Step(3);
  EXPECT_FALSE(waiting.IsCompleted());
  TovuGameCore::SetLoadedAllSystems();
  // Even a wait begun after the state was reached takes a frame, so callers cannot count on going
  // on at once.
  auto already = TovuGameCore::WaitLoadAll();
  EXPECT_FALSE(already.IsCompleted()) << "checked from the next frame on";
  world.Step();
  EXPECT_TRUE(waiting.IsSucceeded());
  EXPECT_TRUE(already.IsSucceeded());
}

TEST(TovuGameCoreTest, EachEngineStartsFromAFreshCore) {
  {
    // The enclosing braces end this world before the next one is built; its booted state is what
    // the second world must not inherit.
    GameWorld world;
    ASSERT_EQ(TovuGameCore::State(), CoreState::LoadedWaitSystems);
  }
  GameWorld world(false);
  EXPECT_EQ(TovuGameCore::State(), CoreState::Unknown);
  EXPECT_FALSE(tovu::TovuRootForSingletons::HasInstance());
  EXPECT_FALSE(tovu::TovuRoutines::HasInstance());
  // Before BeforeSceneLoad there is no core object: an error line and nothing.
  EXPECT_EQ(TovuGameCore::Instance(), nullptr);
  // The full list is compared, so this also shows that the HasInstance checks above wrote no
  // error. They are the quiet way to ask, while Instance() on a missing core logs.
  EXPECT_EQ(world.LogCapture().Texts(LogLevel::Error),
            std::vector<std::string>{"TovuGameCore Instance null"});
  world.Boot();
  EXPECT_EQ(TovuGameCore::State(), CoreState::LoadedWaitSystems);
  // Each core singleton exists once (the loader may park more systems under the root).
  EXPECT_EQ(world.Engine().FindObjectsOfType<tovu::TovuRoutineQueue>().size(), 1u);
  EXPECT_EQ(world.Engine().FindObjectsOfType<tovu::TovuMainThreadDispatcherPlayMode>().size(), 1u);
  EXPECT_EQ(world.Engine().FindObjectsOfType<tovu::TovuGameSettings>().size(), 1u);
}

TEST(TovuGameCoreTest, UnknownStateNameIsOutOfRange) {
  EXPECT_STREQ(tovu::ToString(CoreState::LoadedAllSystems), "LoadedAllSystems");
  // A value without a name throws instead of giving a placeholder, so code that prints a state
  // needs a valid one.
  EXPECT_THROW(tovu::ToString(static_cast<CoreState>(7)), std::out_of_range);
}

}  // namespace
