// vardo-siege --screenshot FILE --at SECONDS, run as a player or a script would.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/GameProcess.hpp"
#include "support/TestWorld.hpp"

namespace {

using testing_support::GameRun;
using testing_support::Joined;
using testing_support::RunGame;

// Runs the game as a separate process with command line options and checks its exit code, its
// output and the file it leaves. Each test has a temporary folder of its own, removed afterwards,
// so a file found there can only come from that run.
class ScreenshotCommandTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The error_code form does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir = testing_support::MakeTempDir("vardo-shot");
};

TEST_F(ScreenshotCommandTest, AHeadlessRunWritesTheFrameAtTheGivenTimeAndStops) {
  auto file = dir / "frame.png";
  GameRun run = RunGame("--headless --screenshot '" + file.string() + "' --at 0.5");
  // The whole output is joined so that a failing check can show it.
  const std::string output = Joined(run.lines);
  // The exit code also answers for everything else the run logs; this is about the picture.
  EXPECT_EQ(output.find("Screenshot"), std::string::npos) << output;
  SDL_Surface* s = IMG_Load(file.string().c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError() << "\n" << output;
  EXPECT_EQ(s->w, 720);
  EXPECT_EQ(s->h, 1280);
  SDL_FreeSurface(s);
}

// Like every other output, the picture never goes through a symbolic link to what it names.
TEST_F(ScreenshotCommandTest, ALinkInPlaceOfTheFileIsRefusedAndWhatItNamesKept) {
  const auto precious = dir / "precious.txt";
  std::ofstream(precious) << "keep me";
  const auto link = dir / "frame.png";
  std::filesystem::create_symlink(precious, link);
  GameRun run = RunGame("--headless --screenshot '" + link.string() + "' --at 0");
  const std::string output = Joined(run.lines);
  EXPECT_EQ(run.exitCode, 1) << output;
  EXPECT_NE(output.find("it is a symbolic link"), std::string::npos) << output;
  std::ifstream in(precious);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
}

TEST_F(ScreenshotCommandTest, ARunThatEndsBeforeTheTimeSaysSoAndFails) {
  auto file = dir / "late.png";
  // Three frames are over long before 5 seconds, so the picture never comes due.
  GameRun run = RunGame("--headless --frames 3 --screenshot '" + file.string() + "' --at 5");
  const std::string output = Joined(run.lines);
  EXPECT_EQ(run.exitCode, 1) << output;
  EXPECT_NE(output.find(file.string() + " was not written"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ScreenshotCommandTest, AtWithoutAFileIsRefused) {
  GameRun run = RunGame("--headless --at 1");
  const std::string output = Joined(run.lines);
  // Any failing code will do, but the message must name the option that is needed.
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(output.find("--screenshot"), std::string::npos) << output;
}

}  // namespace
