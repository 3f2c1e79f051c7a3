// The executable finds its assets wherever it is started from, and says where it looked when
// it cannot.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/GameProcess.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::Find;
using testing_support::GameRun;
using testing_support::Joined;
using testing_support::RunGame;
using testing_support::RunGameWith;

// Runs a shell command and collects its exit code and output lines. The redirect is added at the
// end, so in a chain joined with && it applies to the last command. If the pipe cannot be opened,
// the result is returned as it was constructed.
GameRun RunCommandForLayoutTest(const std::string& command) {
  GameRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  // The output is read to its end first, because pclose closes the pipe and waits for the child. A
  // child ended by a signal has no exit code and gets -1, which matches neither the 0 nor the 2
  // expected below.
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

int ErrorLines(const GameRun& run) {
  int count = 0;
  for (const std::string& line : run.lines)
    if (line.find("assets were not found") != std::string::npos) ++count;
  return count;
}

TEST(InstallLayoutTest, VersionPrintsTheVersion) {
  GameRun run = RunGameWith("", "--version");
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  // A single line shows that the version is printed without any startup output around it.
  ASSERT_EQ(run.lines.size(), 1u) << Joined(run.lines);
  EXPECT_EQ(run.lines[0], std::string("Vardo Siege ") + VARDO_VERSION);
}

TEST(InstallLayoutTest, AssetsFolderGivenOnTheCommandLineOrInTheVariableIsUsed) {
  // A copy outside the build tree, so the path in the "Assets:" line proves that the given folder
  // was used and not the build's own.
  const fs::path copy = testing_support::MakeTempDir("vardo-assets-copy");
  fs::copy(fs::path(VARDO_BINARY_DIR) / "assets", copy, fs::copy_options::recursive);
  // The first pass sets the flag and leaves the environment empty, the second does the reverse.
  // The space after the variable separates it from the command that follows.
  for (const auto& [environment, flag] :
       {std::pair<std::string, std::string>{"", "--assets '" + copy.string() + "'"},
        {"VARDO_ASSETS='" + copy.string() + "' ", ""}}) {
    GameRun run = RunGameWith(environment, "--headless --verbose --seconds 2 " + flag);
    EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
    EXPECT_GE(Find(run.lines, "Assets: " + copy.string()), 0) << Joined(run.lines);
  }
  fs::remove_all(copy);
}

TEST(InstallLayoutTest, AMissingFolderIsOneErrorAndTheGameDoesNotStart) {
  GameRun run = RunGame("--headless --seconds 1 --assets /no/such/assets");
  EXPECT_EQ(run.exitCode, 2) << Joined(run.lines);
  EXPECT_EQ(ErrorLines(run), 1) << Joined(run.lines);
  // The message names the path together with the option it came from.
  EXPECT_GE(Find(run.lines, "/no/such/assets (--assets)"), 0) << Joined(run.lines);
  EXPECT_EQ(Find(run.lines, "[[Tovu] core]"), -1) << Joined(run.lines);
}

TEST(InstallLayoutTest, ACopiedExecutableWithoutAssetsNamesBothPlacesItLooked) {
  // Beside the build tree, so a hard link works; a copy where it cannot.
  const fs::path folder = fs::path(VARDO_BINARY_DIR) / "layout-test" / "bin";
  // An executable left by an interrupted run would make both the link and the copy fail, because
  // the name would already be taken.
  fs::remove_all(folder.parent_path());
  fs::create_directories(folder);
  std::error_code ec;
  // Passing an error code keeps a failed link from throwing, so the copy below can take its place.
  fs::create_hard_link(VARDO_EXE, folder / "vardo-siege", ec);
  if (ec) fs::copy_file(VARDO_EXE, folder / "vardo-siege");
  const fs::path data = testing_support::MakeTempDir("vardo-e2e");
  // Starting in / and removing VARDO_ASSETS keeps the working directory and an inherited variable
  // from supplying the assets. The data folder is a temporary one, removed at the end.
  GameRun run =
      RunCommandForLayoutTest("cd / && env -u VARDO_ASSETS '" + (folder / "vardo-siege").string() +
                              "' --headless --seconds 1 --data-dir '" + data.string() + "'");
  EXPECT_EQ(run.exitCode, 2) << Joined(run.lines);
  EXPECT_EQ(ErrorLines(run), 1) << Joined(run.lines);
  EXPECT_GE(Find(run.lines, (folder / "assets").string() + " (beside the executable)"), 0)
      << Joined(run.lines);
  // For an executable in layout-test/bin the installed place is layout-test/share/vardo-siege, one
  // level above the folder that holds the executable.
  EXPECT_GE(Find(run.lines, (folder.parent_path() / "share/vardo-siege").string() + " (installed)"),
            0)
      << Joined(run.lines);
  fs::remove_all(folder.parent_path());
  fs::remove_all(data);
}

}  // namespace
