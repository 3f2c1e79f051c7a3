#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestWorld.hpp"

namespace {

struct Result {
  int exitCode = -1;
  std::vector<std::string> lines;
};

// Runs the real executable; stdout and stderr together, line by line.
Result RunGame(const std::string& args) {
  auto dataDir = testing_support::MakeTempDir("vardo-e2e");
  std::string command =
      std::string("'") + VARDO_EXE + "' " + args + " --data-dir '" + dataDir.string() + "' 2>&1";
  Result result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.lines.push_back(line);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return result;
}

// Index of the first line at or after `from` that contains `fragment`, or -1.
int Find(const std::vector<std::string>& lines, const std::string& fragment, int from = 0) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<std::size_t>(i)].find(fragment) != std::string::npos) return i;
  return -1;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

TEST(CoreStartupTest, HeadlessRunPrintsTheStartupInOrderAndTheTreeHoldsTheCore) {
  Result run = RunGame("--headless --verbose --seconds 1 --dump-scene");
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
  const auto& lines = run.lines;

  int at = 0;
  for (const char* step :
       {"[[Tovu] core] SubsystemRegistration", "[[Tovu] core] AfterAssembliesLoaded",
        "[[Tovu] core] BeforeSplashScreen", "[[Tovu] core] BeforeSceneLoad",
        "[[Tovu] core] State:LoadedWaitSystems", "[[Tovu] core] [Tovu]SplashScreenloaded"}) {
    int found = Find(lines, step, at);
    ASSERT_GE(found, 0) << "missing or out of order: " << step << "\n" << Joined(lines);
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
  for (std::size_t i = 0; i < children.size(); ++i)
    EXPECT_EQ(lines.at(static_cast<std::size_t>(root) + 1 + i), children[i]) << Joined(lines);
  EXPECT_GE(Find(lines, "Scene \"[Tovu]SplashScreen\" (active)"), 0) << Joined(lines);
}

TEST(CoreStartupTest, QuietRunPrintsNoFrameworkLines) {
  Result run = RunGame("--headless --seconds 1");
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  EXPECT_EQ(Find(run.lines, "<color="), -1) << Joined(run.lines);
}

}  // namespace
