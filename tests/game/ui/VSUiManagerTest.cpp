/*
 * Pins down how the UI manager reacts to a status: which panels it leaves open, which camera pose
 * it selects, what it writes into the texts and which analytics events it sends. Tests that need a
 * scene build a fresh UiFixture, drive the manager through SetGameState or its button handlers,
 * and read back the fixture's list of active panels. Level names in events derive from the game
 * manager's count of won levels, so tests set that count before the status that sends the event.
 * The static text and star helpers are checked at their limits without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ui/UiFixture.hpp"
#include "game/ui/VSUiManager.hpp"

using testing_support::RecordingAnalyticsProvider;
using ui_test::UiFixture;
using vs::GameplayStatus;

namespace {

// ActivePanels lists panels in the order the fixture made them; comparing sets keeps the
// expectations free of that order.
std::set<std::string> AsSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

// Unchanged stands for a status that must not assign a camera pose at all.
enum class ViewPose { Unchanged, Menu, Game };

TEST(VSUiManagerTest, EachStatusOpensExactlyItsPanelsAndPointsTheCamera) {
  struct Case {
    GameplayStatus status;
    std::set<std::string> open;
    ViewPose pose;
  };
  // A status added to the enum needs a row here by hand, since nothing makes the compiler ask for
  // one.
  const Case cases[] = {
      {GameplayStatus::Loading, {}, ViewPose::Unchanged},
      {GameplayStatus::MainMenu,
       {"moneyUI", "startUI", "buttonUpgradeUI", "tanksMenu", "buttonOpenSettings"},
       ViewPose::Menu},
      {GameplayStatus::TimerReady, {"timerStartUI"}, ViewPose::Game},
      {GameplayStatus::PlayOnPause, {}, ViewPose::Unchanged},
      {GameplayStatus::Gameplay, {"moneyUI", "progressUI", "panelBuffUI"}, ViewPose::Game},
      {GameplayStatus::LevelCompleted, {"panelCompletedUI"}, ViewPose::Unchanged},
      {GameplayStatus::UpgradePanel,
       {"moneyUI", "buttonUpgradeUI", "panelUpgradeUI"},
       ViewPose::Unchanged},
      {GameplayStatus::LevelLose, {"panelLevelLose"}, ViewPose::Unchanged},
      {GameplayStatus::PauseGame, {"panelPauseLevel"}, ViewPose::Unchanged},
      {GameplayStatus::SettingGame, {}, ViewPose::Unchanged},
      {GameplayStatus::SocialPanel, {}, ViewPose::Unchanged},
      {GameplayStatus::BossScene,
       {"moneyUI", "progressUI", "panelBuffUI", "panelBossInfo"},
       ViewPose::Game},
      {GameplayStatus::BossCompleted, {"panelBossCompleted"}, ViewPose::Unchanged},
      {GameplayStatus::Reward, {}, ViewPose::Unchanged},
      {GameplayStatus::BossAttack, {"panelBossAttack"}, ViewPose::Unchanged},
  };
  // One fixture serves all the rows, so each row first puts the panels and the pose back into a
  // known state.
  UiFixture f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(vs::GameplayStatusName(c.status)));
    // Every panel open before (the drawer's panel closed, since only its own status opens it).
    f.SetAllPanels(true);
    // CloseAllPanel leaves this panel as it is, so left open it could turn up under statuses that
    // do not list it.
    f.PanelNamed("panelUpgradeUI")->SetActive(false);
    // With the pose nulled, an assignment shows: Unchanged has to find it still null, the other
    // two have to find their own pose.
    f.camera->current = nullptr;

    f.ui->SetGameState(c.status);

    EXPECT_EQ(f.ui->currentStatus, c.status);
    EXPECT_EQ(AsSet(f.ActivePanels()), c.open);
    switch (c.pose) {
      case ViewPose::Unchanged:
        EXPECT_FALSE(f.camera->current);
        break;
      case ViewPose::Menu:
        EXPECT_EQ(f.camera->current, f.camera->posMenu);
        break;
      case ViewPose::Game:
        EXPECT_EQ(f.camera->current, f.camera->posGame);
        break;
    }
  }
}

TEST(VSUiManagerTest, AnUnknownStatusThrowsAndChangesNothing) {
  UiFixture f;
  f.ui->SetGameState(GameplayStatus::MainMenu);
  const auto before = f.ActivePanels();
  // The cast gets a value past the enum type that is no status. The manager has to reject it
  // before it touches a panel or its own status, which is why both are compared with the state
  // before the call.
  EXPECT_THROW(f.ui->SetGameState(static_cast<GameplayStatus>(15)), std::out_of_range);
  EXPECT_EQ(f.ui->currentStatus, GameplayStatus::MainMenu);
  EXPECT_EQ(f.ActivePanels(), before);
}

// Play opens twice as a level begins (its generation, its first frame) and again on every
// resume; analytics hears one start per level, named as the player sees it, and its finish
// names the same level.
TEST(VSUiManagerTest, EachLevelSendsOneStartAndAFinishNamingTheSameLevel) {
  // A win and a loss differ in the level counter: the win raises it from 9 to 10 before the panel
  // opens, the loss leaves it at 9. The finish must say level0010 in both cases.
  struct Case {
    GameplayStatus finish;
    bool complete;
  };
  for (const Case c :
       {Case{GameplayStatus::LevelCompleted, true}, Case{GameplayStatus::LevelLose, false}}) {
    UiFixture f;
    // Constructing the provider is all it takes to receive the manager's events, and each case
    // starts with empty lists.
    RecordingAnalyticsProvider analytics;
    f.game->SetLevel(9);  // nine won: "LEVEL 10" is in play

    f.ui->SetGameState(GameplayStatus::Gameplay);  // the level is being built
    f.ui->SetGameState(GameplayStatus::Gameplay);  // its first frame
    f.ui->SetGameState(GameplayStatus::PauseGame);
    f.ui->SetGameState(GameplayStatus::Gameplay);  // resuming from pause
    EXPECT_EQ(analytics.started, std::vector<std::string>{"level0010"});
    EXPECT_TRUE(analytics.finished.empty());

    // With the counter already at 10, one more than the counter would now give level0011, so the
    // finish has to keep to the name its start was sent with.
    if (c.complete) f.game->SetLevel(10);  // the manager counts the win before the panel
    f.ui->SetGameState(c.finish);
    // An ASSERT, because the next lines index the list and an empty one would be read out of
    // bounds.
    ASSERT_EQ(analytics.finished.size(), 1u);
    EXPECT_EQ(analytics.finished[0].levelComplete, c.complete);
    EXPECT_EQ(analytics.finished[0].levelNumber, "level0010");

    // The next level (or the same one again) is a new start.
    f.ui->SetGameState(GameplayStatus::Gameplay);
    // After the win the counter is 10, so level 11 starts; after the loss it is still 9, so level
    // 10 starts a second time. The repeated name must not suppress the event, because the finish
    // has ended the earlier start.
    EXPECT_EQ(analytics.started.back(), c.complete ? "level0011" : "level0010");
    EXPECT_EQ(analytics.started.size(), 2u);
  }
}

// Returning to the menu ends the level without a finish event. The counter has not moved, so the
// next play sends level001 again: two starts and no finish.
TEST(VSUiManagerTest, ALevelLeftForTheLobbyEndsAndTheNextPlayStartsAgain) {
  UiFixture f;
  RecordingAnalyticsProvider analytics;
  f.ui->SetGameState(GameplayStatus::Gameplay);
  f.ui->SetGameState(GameplayStatus::PauseGame);
  f.ui->SetGameState(GameplayStatus::MainMenu);  // the pause panel's lobby button
  f.ui->SetGameState(GameplayStatus::Gameplay);
  EXPECT_EQ(analytics.started, (std::vector<std::string>{"level001", "level001"}));
  EXPECT_TRUE(analytics.finished.empty());
}

// The two zeros are a fixed prefix, not padding to a width, so 12 gives level0012 and not
// level012. Sorted as text, level0012 therefore comes before level002.
TEST(VSUiManagerTest, AnalyticsNamesLevelsWithTwoZerosBeforeTheNumber) {
  EXPECT_EQ(vs::VSUiManager::AnalyticsLevelName(1), "level001");
  EXPECT_EQ(vs::VSUiManager::AnalyticsLevelName(7), "level007");
  EXPECT_EQ(vs::VSUiManager::AnalyticsLevelName(12), "level0012");
  EXPECT_EQ(vs::VSUiManager::AnalyticsLevelName(0), "level000");
}

TEST(VSUiManagerTest, LevelCompletedWritesTheTextsAndReportsTheCoinsOfTheLevel) {
  UiFixture f;
  RecordingAnalyticsProvider analytics;
  // The win is already counted when the panel opens, so a counter of 1 names the level just won
  // and nothing is added. No Gameplay status came first, so there is no start to take the name
  // from.
  f.game->SetLevel(1);
  f.game->SetCoins(2000);  // gathered since the level began at 0

  f.ui->SetGameState(GameplayStatus::LevelCompleted);

  EXPECT_EQ(f.ui->textInfoLevelCompleted->text, "Level 1 \n COMPLETED");
  EXPECT_EQ(f.ui->countMoneyFromWinPanel->text, "x2k");
  ASSERT_EQ(analytics.finished.size(), 1u);
  EXPECT_TRUE(analytics.finished[0].levelComplete);
  // The panel shows the coins shortened to x2k, while the event carries the full amount.
  EXPECT_FLOAT_EQ(analytics.finished[0].score, 2000.0f);
  EXPECT_EQ(analytics.finished[0].levelNumber, "level001");
  EXPECT_FALSE(analytics.finished[0].properties.has_value());
}

TEST(VSUiManagerTest, LevelLostReportsNotCompleteAndZeroWithoutCoins) {
  UiFixture f;
  RecordingAnalyticsProvider analytics;
  f.game->SetLevel(3);
  f.game->SetCoins(0);

  f.ui->SetGameState(GameplayStatus::LevelLose);

  EXPECT_EQ(f.ui->countMoneyFromLosePanel->text, "x0");
  ASSERT_EQ(analytics.finished.size(), 1u);
  EXPECT_FALSE(analytics.finished[0].levelComplete);
  EXPECT_FLOAT_EQ(analytics.finished[0].score, 0.0f);
  EXPECT_EQ(analytics.finished[0].levelNumber, "level004") << "three won, the fourth lost";
}

TEST(VSUiManagerTest, ALosePanelWithoutItsCoinTextStillOpensAndReports) {
  UiFixture f;
  RecordingAnalyticsProvider analytics;
  // The coin text is optional: neither opening the panel nor sending the finish may depend on it
  // being there.
  f.ui->countMoneyFromLosePanel = nullptr;

  f.ui->SetGameState(GameplayStatus::LevelLose);

  EXPECT_EQ(f.ActivePanels(), std::vector<std::string>{"panelLevelLose"});
  EXPECT_EQ(analytics.finished.size(), 1u);
}

// For the drawer, closed is a position and not an inactive object: its content travels between the
// fixture's points at y = 0 (open) and y = -600 (closed), while its panel stays active.
TEST(VSUiManagerTest, CloseAllPanelLeavesTheDrawerWhichSlidesBackOutsideTheUpgradeStatus) {
  UiFixture f;
  f.SetAllPanels(true);
  f.ui->CloseAllPanel();
  EXPECT_EQ(f.ActivePanels(), std::vector<std::string>{"panelUpgradeUI"});

  auto drawerY = [&] { return f.ui->contentUpgrade->GetTransform().LocalPosition().y; };
  f.ui->SetGameState(GameplayStatus::UpgradePanel);
  f.world.StepSeconds(1.5);
  EXPECT_NEAR(drawerY(), 0.0f, 1.0f) << "slid in to its open point";

  f.ui->SetGameState(GameplayStatus::Gameplay);
  // Three frames are enough to leave the open point and too few to arrive, so a value strictly
  // between -600 and 0 shows a gradual move. The 1.5 seconds after it must bring the content
  // within one unit of the end.
  f.world.Step(3);
  const float partWay = drawerY();
  EXPECT_LT(partWay, 0.0f);
  EXPECT_GT(partWay, -600.0f) << "it slides, it does not jump";
  f.world.StepSeconds(1.5);
  EXPECT_NEAR(drawerY(), -600.0f, 1.0f);
  EXPECT_TRUE(f.PanelNamed("panelUpgradeUI")->ActiveSelf());
}

TEST(VSUiManagerTest, TheUpgradeButtonTwiceReturnsToTheMenuAndShowsTheHintFromHundredCoins) {
  // The two balances sit on either side of the limit: with 99 the hint stays hidden after closing,
  // with 100 it appears.
  for (int coins : {99, 100}) {
    SCOPED_TRACE(coins);
    UiFixture f;
    f.ui->SetGameState(GameplayStatus::MainMenu);
    f.game->SetCoins(coins);
    auto arrowY = [&] { return f.ui->buttonUpgradeArrow->GetTransform().LocalScale().y; };

    // One handler both opens and closes, depending on the current status. Opening hides the hint
    // whatever the balance, so that is checked for both amounts.
    f.ui->OpenUpgrade();
    EXPECT_EQ(f.ui->currentStatus, GameplayStatus::UpgradePanel);
    EXPECT_FALSE(f.ui->tapUpgrade->ActiveSelf());
    // The arrow is turned over by a negative y scale: -1 while the drawer is open, 1 once it is
    // closed.
    EXPECT_EQ(arrowY(), -1.0f);

    f.ui->OpenUpgrade();
    EXPECT_EQ(f.ui->currentStatus, GameplayStatus::MainMenu);
    EXPECT_EQ(f.ui->tapUpgrade->ActiveSelf(), coins >= 100);
    EXPECT_EQ(arrowY(), 1.0f);
  }
}

TEST(VSUiManagerTest, SettingsOverlayKeepsTheStatusAndClosingItRestoresThePanels) {
  UiFixture f;
  f.ui->SetGameState(GameplayStatus::UpgradePanel);

  // Settings lie over the current status instead of replacing it, so the status still tells which
  // panels belong on screen once they close.
  f.ui->OpenPanelSettings(true);
  EXPECT_EQ(f.ui->currentStatus, GameplayStatus::UpgradePanel);
  // The drawer's panel is off here as well, although CloseAllPanel alone leaves it on. Closing the
  // settings therefore has to bring it back together with the other two.
  EXPECT_EQ(f.ActivePanels(), std::vector<std::string>{"panelSettingsGame"});

  f.ui->OpenPanelSettings(false);
  EXPECT_EQ(AsSet(f.ActivePanels()),
            (std::set<std::string>{"moneyUI", "buttonUpgradeUI", "panelUpgradeUI"}));
}

TEST(VSUiManagerTest, SocialButtonSwitchesBetweenSocialAndMenu) {
  UiFixture f;
  f.ui->OpenPanelSocial(true);
  EXPECT_EQ(f.ui->currentStatus, GameplayStatus::SocialPanel);
  EXPECT_TRUE(f.ActivePanels().empty());
  // Unlike the settings overlay, social is a status of its own, and closing it goes to the menu
  // instead of an earlier status.
  f.ui->OpenPanelSocial(false);
  EXPECT_EQ(f.ui->currentStatus, GameplayStatus::MainMenu);
}

TEST(VSUiManagerTest, ASecondManagerLogsAndDestroysItself) {
  UiFixture f;
  vs::VSUiManager* second = engine::CreateObject("SecondUi").AddComponent<vs::VSUiManager>();
  // A Ref becomes empty when its target is destroyed, whereas the raw pointer would dangle, so the
  // check after the frame uses the Ref.
  engine::Ref<vs::VSUiManager> secondRef = second;
  EXPECT_TRUE(f.world.LogCapture().ContainsAt(engine::LogLevel::Info,
                                              "Instance already exists, destroying object!"));
  // The message is logged while the component is being added; its removal is checked only after a
  // frame has run.
  f.world.Step();
  EXPECT_FALSE(secondRef) << "the component is gone";
  EXPECT_NE(engine::Engine::Get().FindObject("SecondUi"), nullptr) << "its object stays";
  EXPECT_EQ(vs::VSUiManager::Instance(), f.ui);
}

TEST(VSUiManagerTest, EveryStatusIsLoggedUnderTheObjectsNameAndBossSceneAlsoToTheDebugLog) {
  // Verbosity is a static switch that outlives the test, so its old value is kept and put back.
  // The inner block destroys the fixture before that happens.
  const bool wasVerbose = engine::Log::Verbose();
  engine::Log::SetVerbose(true);
  {
    UiFixture f;
    f.ui->SetGameState(GameplayStatus::BossScene);
    const auto lines = f.world.LogCapture().Texts(engine::LogLevel::Info);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "<color=gray>[UiManager] Set Ui State BossScene</color>"),
              lines.end());
    // The search compares whole lines, so the coloured line above, which also contains the name,
    // cannot satisfy this check.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BossScene"), lines.end());
  }
  engine::Log::SetVerbose(wasVerbose);
}

}  // namespace

namespace {

// The won level's stars follow the boss fight's multiplier, read in tenths as the bar prints
// it (its values lie just below their decimals), and the panel shows the multiplier itself.
TEST(VSUiManagerTest, StarsFollowTheMultiplierAndThePanelShowsIt) {
  struct Case {
    float multiplier;
    int stars;
    const char* shown;
  };
  // One star up to 1.9, two from 2.0, three from 3.5, judged after rounding to tenths. 1.9999999
  // becomes 20 tenths and earns two stars, and 3.4999998 becomes 35 tenths and earns three, while
  // 3.4 is 34 tenths and stays at two. Comparing the raw floats would put both near misses one
  // star too low, against the number the panel prints.
  const Case cases[] = {
      {0.0f, 1, "\u00d70.0"},       {1.0f, 1, "\u00d71.0"},       {1.9f, 1, "\u00d71.9"},
      {1.9999999f, 2, "\u00d72.0"}, {2.0f, 2, "\u00d72.0"},       {3.4f, 2, "\u00d73.4"},
      {3.4999998f, 3, "\u00d73.5"}, {4.8999996f, 3, "\u00d74.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    EXPECT_EQ(vs::VSUiManager::StarsForMultiplier(c.multiplier), c.stars);
    EXPECT_EQ(vs::VSUiManager::MultiplierText(c.multiplier), c.shown);
  }
}

// The coin counter keeps every digit while they fit and shortens above, up to the largest
// balance an int holds.
TEST(VSUiManagerTest, TheCoinCounterShortensLargeBalances) {
  // 99999 is the last balance shown in full and 100000 the first one shortened, unlike the win
  // panel, which already prints 2000 as x2k. The largest int, 2147483647, comes out as 2b.
  const std::pair<int, const char*> cases[] = {
      {0, "0"}, {99999, "99999"}, {100000, "100k"}, {2147483647, "2b"}};
  for (const auto& [coins, text] : cases)
    EXPECT_EQ(vs::VSUiManager::CoinCounterText(coins), text) << coins;
}

}  // namespace
