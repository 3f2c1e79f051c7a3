/*
 * Checks the start of the game from two sides. The first test runs the executable and moves a
 * cursor forward through its log, so the loader's states, the handover and the final scene dump
 * have to come in that order. The second composes the startup inside the test process, points it
 * at a local server and steps the world by hand until the settings have finished fetching.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/CompositionRoot.hpp"
#include "engine/Log.hpp"
#include "engine/Startup.hpp"
#include "settings/TovuGameSettings.hpp"
#include "support/GameProcess.hpp"
#include "support/LocalServer.hpp"
#include "support/TestWorld.hpp"

namespace {

using testing_support::Find;
using testing_support::GameRun;
using testing_support::Joined;
using testing_support::RunGame;

// The executable is built like these tests: its loader logs its states and opens the debug
// console in a debug build only.
constexpr bool kDebugBuild = VARDO_DEBUG_BUILD != 0;

TEST(StartupChainTest, TheLoaderWalksItsStatesHandsOverAndLeavesTheSceneAfterTheSplash) {
  GameRun run = RunGame("--headless --verbose --seconds 5 --dump-scene");
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
  const auto& lines = run.lines;

  // In a release build this stays 0, and the handover is then searched from the first line.
  int at = 0;
  if (kDebugBuild) {
    for (const char* state :
         {"LoadingSaveLoad", "LoadingAnalytics", "LoadingDebugUi", "LoadingAdditionalSystems",
          "LoadingAfterSplashScene", "LoadingExternalPackages", "Loaded"}) {
      // Piped, the colour tags are left out: each state is the whole rest of its line.
      const std::string line = std::string("[[Tovu] loading: ] ") + state;
      // A hit with more text after the state name does not count, and the search resumes one line
      // below it. When Find runs out of lines it gives -1, which ends the loop and fails the
      // assertion.
      int found = at;
      while ((found = Find(lines, line, found)) >= 0 && !lines[found].ends_with(line)) ++found;
      ASSERT_GE(found, 0) << "missing or out of order: " << state << "\n" << Joined(lines);
      // The next state has to stand on a later line, which makes these lookups a check of order
      // too.
      at = found + 1;
    }
  } else {
    EXPECT_EQ(Find(lines, "[[Tovu] loading: ]"), -1) << "a release loader logs no states\n"
                                                     << Joined(lines);
  }
  const int handedOver = Find(lines, "[[Tovu] core] State:LoadedAllSystems", at);
  ASSERT_GE(handedOver, 0) << Joined(lines);
  EXPECT_EQ(Find(lines, "State:LoadedAllSystems", handedOver + 1), -1) << "handed over once";

  // The tree after the run: the splash is gone and the scene after it is the active one.
  const int tree = Find(lines, "Scene \"", handedOver);
  // The searches below start at this line, since log lines above the dump may still name the
  // splash or the loader.
  ASSERT_GE(tree, 0) << Joined(lines);
  EXPECT_EQ(Find(lines, "Scene \"[Tovu]SplashScreen\"", tree), -1) << Joined(lines);
  EXPECT_GE(Find(lines, "Scene \"Game\" (active)", tree), 0) << Joined(lines);
  EXPECT_EQ(Find(lines, "[Tovu] Loader", tree), -1) << "the loader removed itself";
  if (kDebugBuild)
    EXPECT_GE(Find(lines, "    - [Tovu] DebugConsole", tree), 0)
        << "the debug console lives under the root";
  else
    EXPECT_EQ(Find(lines, "[Tovu] DebugConsole", tree), -1) << "a release build has none";
}

TEST(StartupChainTest, TheCommandLinesRemoteAddressReachesTheSettingsThroughTheDispatcher) {
  using namespace std::chrono_literals;
  testing_support::LocalServer server(R"({"tovu.ABGroup": "B"})");

  // The verbosity outlives the world, so the old value is kept and put back after the block for
  // the tests that follow.
  const bool wasVerbose = engine::Log::Verbose();
  engine::Log::SetVerbose(true);
  {
    testing_support::TestWorld world;
    engine::Startup startup;
    app::Options options;
    options.remoteConfig = server.Url();
    app::Compose(startup, options);
    startup.Boot(world.Engine(), app::FirstSceneName());
    world.Step();
    auto* settings = tovu::TovuGameSettings::Instance();
    ASSERT_NE(settings, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The answer needs real time as well as frames, hence a step and a short sleep in each turn.
    // After ten seconds the loop just ends, and the checks below decide.
    while (settings->FetchInProgress() && std::chrono::steady_clock::now() < deadline) {
      world.Step();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(settings->AbGroup(), "B");
    EXPECT_TRUE(world.LogCapture().ContainsAt(engine::LogLevel::Info, "Remote Values changed"));
  }
  engine::Log::SetVerbose(wasVerbose);
}

}  // namespace
