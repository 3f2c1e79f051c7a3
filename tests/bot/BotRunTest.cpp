// The bot through the real executable: a short autoplay, its recording replayed, a broken
// recording refused. Each run costs a second or so, so they are few.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/GameProcess.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::GameRun;

// Runs the game with HOME, XDG_DATA_HOME and TMPDIR inside `home`, without --data-dir, so what
// it would do to a player's own folder (and what it leaves in the temporary folder) shows there.
GameRun RunAsPlayer(const fs::path& home, const std::string& args) {
  fs::create_directories(home / "tmp");
  const std::string env = "HOME='" + home.string() + "' XDG_DATA_HOME='" +
                          (home / "data").string() + "' TMPDIR='" + (home / "tmp").string() + "' ";
  return testing_support::RunGameWith(env, args);
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The event lines of a recording (its clock lines depend on the clock it ran on).
std::vector<std::string> EventLines(const fs::path& file) {
  std::vector<std::string> out;
  std::istringstream in(Read(file));
  for (std::string line; std::getline(in, line);)
    if (line.find("\"pointer\"") != std::string::npos || line.find("\"key\"") != std::string::npos)
      out.push_back(line);
  return out;
}

class BotRunTest : public ::testing::Test {
 protected:
  void SetUp() override { home = testing_support::MakeTempDir("vardo-bot"); }
  void TearDown() override { fs::remove_all(home); }
  fs::path home;
};

TEST_F(BotRunTest, AutoplayWinsTheFirstLevelOnItsOwnFolderAndReplaysTheSameRun) {
  const auto rec = home / "run.rec";
  const auto first = home / "first.json";
  const GameRun run =
      RunAsPlayer(home, "--headless --autoplay --levels 1 --seed 3 --record '" + rec.string() +
                            "' --summary-json '" + first.string() + "'");
  const std::string out = testing_support::Joined(run.lines);
  ASSERT_EQ(run.exitCode, 0) << out;
  EXPECT_GE(testing_support::Find(run.lines, "level 1: won"), 0) << out;
  EXPECT_GE(testing_support::Find(run.lines, "summary: 1 levels, 1 won, 0 lost"), 0) << out;
  const auto summary = nlohmann::json::parse(Read(first));
  ASSERT_EQ(summary["levels"].size(), 1u);
  EXPECT_EQ(summary["levels"][0]["result"], "won");
  EXPECT_GT(summary["levels"][0]["shots"].get<int>(), 0);

  // The player's own folder was never made, and the bot's own folder is gone again.
  EXPECT_FALSE(fs::exists(home / "data" / "Tovu" / "VardoSiege" / "store.db"));
  EXPECT_TRUE(fs::is_empty(home / "tmp")) << fs::directory_iterator(home / "tmp")->path();

  // The replay, recorded again, applies the same events on the same frames and ends the same.
  const auto again = home / "again.rec";
  const auto second = home / "second.json";
  const GameRun replay =
      RunAsPlayer(home, "--headless --replay '" + rec.string() + "' --record '" + again.string() +
                            "' --summary-json '" + second.string() + "'");
  ASSERT_EQ(replay.exitCode, 0) << testing_support::Joined(replay.lines);
  EXPECT_EQ(Read(second), Read(first));
  const auto events = EventLines(rec);
  EXPECT_GT(events.size(), 4u);
  EXPECT_EQ(EventLines(again), events);
  EXPECT_FALSE(fs::exists(home / "data" / "Tovu" / "VardoSiege" / "store.db"));
}

TEST_F(BotRunTest, OutputFilesThatAreSymbolicLinksAreRefusedAndWhatTheyPointAtKept) {
  const auto precious = home / "precious.txt";
  std::ofstream(precious) << "keep me";
  const auto link = home / "link";
  fs::create_symlink(precious, link);

  const GameRun record =
      RunAsPlayer(home, "--headless --frames 5 --record '" + link.string() + "'");
  std::string out = testing_support::Joined(record.lines);
  EXPECT_NE(record.exitCode, 0) << out;
  EXPECT_NE(out.find("Record " + link.string() + ": the file cannot be written: it is a symbolic"),
            std::string::npos)
      << out;

  const GameRun summary =
      RunAsPlayer(home, "--headless --frames 5 --summary-json '" + link.string() + "'");
  out = testing_support::Joined(summary.lines);
  EXPECT_NE(summary.exitCode, 0) << out;
  EXPECT_NE(out.find("Summary " + link.string() + ": the file cannot be written: it is a symbolic"),
            std::string::npos)
      << out;
  EXPECT_EQ(Read(precious), "keep me");
  EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(BotRunTest, ABrokenRecordingIsRefusedNamingItsFileAndLine) {
  const auto rec = home / "broken.rec";
  std::ofstream(rec)
      << R"({"format":"vardo-siege-input","version":1,"seed":1,"frameLength":0.02,"clockStart":0,"freshData":true})"
      << "\n{\"frame\":3,\"pointer\":{\"kind\":\"down\"\n";
  const GameRun run = RunAsPlayer(home, "--headless --replay '" + rec.string() + "'");
  const std::string out = testing_support::Joined(run.lines);
  EXPECT_NE(run.exitCode, 0) << out;
  EXPECT_NE(out.find(rec.string() + ": line 2:"), std::string::npos) << out;
  EXPECT_NE(out.find("the replay does not start"), std::string::npos) << out;
  EXPECT_EQ(testing_support::Find(run.lines, "summary:"), -1) << "the game started: " << out;
}

// A recording made on a player's data says which data the replay starts from instead.
TEST_F(BotRunTest, AReplayOfAPlayersRunSaysWhichDataItStartsFrom) {
  const auto rec = home / "player.rec";
  std::ofstream(rec)
      << R"({"format":"vardo-siege-input","version":1,"seed":1,"frameLength":0.02,"clockStart":0,"freshData":false})"
      << "\n{\"end\":5}\n";
  const auto data = home / "copy-of-their-data";
  fs::create_directories(data);
  for (const auto& [args, says] :
       {std::pair<std::string, std::string>{"", "this replay starts from an empty one"},
        {" --data-dir '" + data.string() + "'",
         "this replay starts from " + data.string() + " as it is now"}}) {
    const GameRun run =
        RunAsPlayer(home, "--headless --verbose --replay '" + rec.string() + "'" + args);
    EXPECT_GE(testing_support::Find(run.lines, says), 0) << testing_support::Joined(run.lines);
  }
}

}  // namespace
