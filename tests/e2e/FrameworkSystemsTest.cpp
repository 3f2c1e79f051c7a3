#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/KeyValueStore.hpp"
#include "support/GameProcess.hpp"
#include "support/TestWorld.hpp"

namespace {

using testing_support::Find;
using testing_support::GameRun;
using testing_support::Joined;
using testing_support::RunGame;
using testing_support::RunGameWith;

// A plain start names what each of the loader's lists brings up, in the loader's order:
// the analytics providers, then the first-priority, normal, last-priority and in-game systems.
TEST(FrameworkSystemsTest, APlainStartListsTheRegistrantsInTheLoadersOrder) {
  GameRun run = RunGame("--headless --verbose --seconds 5");
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
  // The loader names its states in a debug build only.
  constexpr bool debugBuild = VARDO_DEBUG_BUILD != 0;
  std::vector<std::string> expected = {"[TovuFacebookAnalyticsProvider] SubsystemRegistration",
                                       "[GameAnalyticsProvider] SubsystemRegistration"};
  if (debugBuild) expected.emplace_back("LoadingAnalytics");
  expected.emplace_back("GameAnalytics initialized, tracking pending events: 0");
  if (debugBuild) expected.emplace_back("LoadingAdditionalSystems");
  for (const char* line :
       {"Ui Manager init", "Init user settings", "[TovuMobile] Mobile services started",
        "[vs::VSGameSettings] Instantiated", "[tovu::TovuAdController] Instantiated",
        "[tovu::TovuInAppController] Instantiated", "[vs::VSLevelConstruct] Instantiated",
        "[tovu::TovuDailyRewards] Instantiated", "[vs::VSNotifications] Instantiated"})
    expected.emplace_back(line);
  if (debugBuild) expected.emplace_back("LoadingAfterSplashScene");
  int at = 0;
  for (const std::string& line : expected) {
    const int found = Find(run.lines, line, at);
    ASSERT_GE(found, 0) << "missing or out of order: " << line << "\n" << Joined(run.lines);
    at = found + 1;
  }
}

// The bot's three levels: every start and finish is in the export, the finishes with the
// level's result and its coins as the score.
TEST(FrameworkSystemsTest, TheAnalyticsExportOfThreeLevelsHoldsTheirStartsAndFinishes) {
  const auto dir = testing_support::MakeTempDir("vardo-export");
  const std::string file = (dir / "events.jsonl").string();
  GameRun run = RunGame("--headless --verbose --autoplay --levels 3 --analytics-export '" + file +
                        "' --summary-json '" + (dir / "summary.json").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
  EXPECT_GE(Find(run.lines, "Sending event Start to GameAnalytics"), 0) << Joined(run.lines);

  std::ifstream in(file);
  std::vector<nlohmann::json> progression;
  int sessions = 0;
  for (std::string line; std::getline(in, line);) {
    auto event = nlohmann::json::parse(line);
    ASSERT_TRUE(event.contains("id")) << line;
    if (event["type"] == "progression") progression.push_back(event);
    if (event["type"] == "session") ++sessions;
  }
  EXPECT_EQ(sessions, 1);
  // Each level played is one start and then one finish, both naming it as the summary numbers
  // it ("level001" for level 1).
  std::vector<std::string> sequence;
  std::vector<int> scores;
  for (const auto& event : progression) {
    sequence.push_back(event["status"].get<std::string>() + " " +
                       event["progress"].get<std::string>());
    if (event["status"] == "Start")
      EXPECT_FALSE(event.contains("score"));
    else
      scores.push_back(event["score"]);
  }
  std::ifstream summaryFile(dir / "summary.json");
  const auto summary = nlohmann::json::parse(summaryFile);
  std::vector<std::string> expected;
  std::vector<int> coins;
  for (const auto& level : summary["levels"]) {
    const std::string name = "level00" + std::to_string(level["level"].get<int>());
    expected.push_back("Start " + name);
    expected.push_back((level["result"] == "won" ? "Complete " : "Fail ") + name);
    coins.push_back(level["coins"]);
  }
  EXPECT_EQ(summary["levels"].size(), 3u);
  EXPECT_EQ(sequence, expected);
  EXPECT_EQ(scores, coins);
}

// A player who turned "share analytics" off: three levels leave nothing in the export, neither a
// session nor a level, and what an older game had kept for them is gone too.
TEST(FrameworkSystemsTest, WithSharingOffThePlayLeavesNothingToSend) {
  const auto dir = testing_support::MakeTempDir("vardo-consent");
  {
    auto store = engine::KeyValueStore::Open(dir / "store.db");
    store->SaveBool("tovu.user.share_analytics", false);
    store->SaveInt("tovu.analytics.adjust.next", 1);
    store->SaveString("tovu.analytics.adjust.event.0", R"({"type":"session"})");
  }
  const std::string file = (dir / "events.jsonl").string();
  GameRun run = RunGameWith("", "--headless --autoplay --levels 3 --data-dir '" + dir.string() +
                                    "' --analytics-export '" + file + "'");
  ASSERT_EQ(run.exitCode, 0) << Joined(run.lines);
  std::ifstream in(file);
  ASSERT_TRUE(in.good());
  const std::string exported((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(exported, "");
  auto store = engine::KeyValueStore::Open(dir / "store.db");
  EXPECT_FALSE(store->HasKey("tovu.analytics.adjust.event.0"));
}

}  // namespace
