/*
 * Starts the built game headless as a separate process and judges it by its exit code and printed
 * lines. The first run is verbose and dumps the scene tree, which is compared with the expected
 * startup steps and singleton objects; the second leaves out the verbose flag and must print no
 * colour markup. The captured output is attached to the checks, so a failure shows what the game
 * printed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/GameProcess.hpp"

namespace {

using testing_support::Find;
using testing_support::GameRun;
using testing_support::Joined;
using testing_support::RunGame;

TEST(CoreStartupTest, HeadlessRunPrintsTheStartupInOrderAndTheTreeHoldsTheCore) {
  GameRun run = RunGame("--headless --verbose --seconds 1 --dump-scene");
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
  const auto& lines = run.lines;

  int at = 0;
  for (const char* step :
       {"[[Tovu] core] SubsystemRegistration", "[[Tovu] core] AfterAssembliesLoaded",
        "[[Tovu] core] BeforeSplashScreen", "[[Tovu] core] BeforeSceneLoad",
        "[[Tovu] core] State:LoadedWaitSystems", "[[Tovu] core] [Tovu]SplashScreenloaded"}) {
    int found = Find(lines, step, at);
    ASSERT_GE(found, 0) << "missing or out of order: " << step << "\n" << Joined(lines);
    // The next search begins after this hit, so the steps must come in the listed order, though
    // other lines may stand between them.
    at = found + 1;
  }

  // The tree: the core and the singleton root with its four singletons under it.
  int persistent = Find(lines, "Scene \"DontDestroyOnLoad\"");
  ASSERT_GE(persistent, 0) << Joined(lines);
  EXPECT_GE(Find(lines, "  - [Tovu] GameCore : tovu::TovuGameCore", persistent), 0)
      << Joined(lines);
  int root = Find(lines, "  - [Tovu] Singletons", persistent);
  ASSERT_GE(root, 0) << Joined(lines);
  const std::vector<std::string> children = {
      "    - [Tovu] tovu::TovuMainThreadDispatcherPlayMode : "
      "tovu::TovuMainThreadDispatcherPlayMode",
      "    - [Tovu] tovu::TovuRoutines : tovu::TovuRoutines",
      "    - [Tovu] tovu::TovuRoutineQueue : tovu::TovuRoutineQueue",
      "    - [Tovu] tovu::TovuGameSettings : tovu::TovuGameSettings"};
  // The children are compared line by line directly below the root, so their order counts and
  // nothing may come between them. at() throws if the dump ends early, which fails the test
  // instead of reading past the end.
  for (std::size_t i = 0; i < children.size(); ++i)
    EXPECT_EQ(lines.at(static_cast<std::size_t>(root) + 1 + i), children[i]) << Joined(lines);
  EXPECT_GE(Find(lines, "Scene \"[Tovu]SplashScreen\" (active)"), 0) << Joined(lines);
}

TEST(CoreStartupTest, QuietRunPrintsNoFrameworkLines) {
  GameRun run = RunGame("--headless --seconds 1");
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  // The framework's log lines open with this markup, so a single match means that one got out
  // without the switch.
  EXPECT_EQ(Find(run.lines, "<color="), -1) << Joined(run.lines);
}

}  // namespace
