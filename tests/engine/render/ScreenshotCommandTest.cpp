// vardo-siege --screenshot FILE --at SECONDS, run as a player or a script would.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TestWorld.hpp"

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;
};

RunResult RunGame(const std::string& args, const std::filesystem::path& dataDir) {
  std::string command =
      std::string("'") + VARDO_EXE + "' " + args + " --data-dir '" + dataDir.string() + "' 2>&1";
  RunResult run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ScreenshotCommandTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir = testing_support::MakeTempDir("vardo-shot");
};

TEST_F(ScreenshotCommandTest, AHeadlessRunWritesTheFrameAtTheGivenTimeAndStops) {
  auto file = dir / "frame.png";
  RunResult run = RunGame("--headless --screenshot '" + file.string() + "' --at 0.5", dir);
  // The exit code also answers for everything else the run logs; this is about the picture.
  EXPECT_EQ(run.output.find("Screenshot"), std::string::npos) << run.output;
  SDL_Surface* s = IMG_Load(file.string().c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError() << "\n" << run.output;
  EXPECT_EQ(s->w, 720);
  EXPECT_EQ(s->h, 1280);
  SDL_FreeSurface(s);
}

TEST_F(ScreenshotCommandTest, ARunThatEndsBeforeTheTimeSaysSoAndFails) {
  auto file = dir / "late.png";
  RunResult run = RunGame("--headless --frames 3 --screenshot '" + file.string() + "' --at 5", dir);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(file.string() + " was not written"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ScreenshotCommandTest, AtWithoutAFileIsRefused) {
  RunResult run = RunGame("--headless --at 1", dir);
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("--screenshot"), std::string::npos) << run.output;
}

}  // namespace
