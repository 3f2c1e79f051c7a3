#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/gameplay/VSDeveloperKeys.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/upgrades/GameStatistics.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "game/upgrades/UpgradeCanvas.hpp"
#include "game/upgrades/UpgradeUI.hpp"
#include "game/upgrades/VSMoney.hpp"
#include "game/upgrades/ZRUpgrade.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using vs::Upgrade;
using vs::UpgradeUI;
using vs::ZRGameManager;
using vs::ZRUpgrade;

namespace {

constexpr const char* kRow = "upgrade-test/Row";

// Gives the row each child it writes to. The animator sits on the root, and its trigger counts let
// tests tell a successful purchase from a refused one.
void RegisterRow() {
  Engine::RegisterTemplate(kRow, [](SceneObject& root) {
    auto* row = root.AddComponent<UpgradeUI>();
    row->progress = root.CreateChild("Progress").AddComponent<ui::Image>();
    row->levelText = root.CreateChild("Level").AddComponent<ui::Text>();
    row->experienceText = root.CreateChild("Experience").AddComponent<ui::Text>();
    row->costText = root.CreateChild("Cost").AddComponent<ui::Text>();
    row->iconsImage = root.CreateChild("Icon").AddComponent<ui::Image>();
    row->animator = root.AddComponent<Animator>();
  });
}

// The name becomes part of the store keys, as in VS_Level_Left and VS_Exp_Left, so upgrades in one
// test need different names.
Upgrade MakeUpgrade(std::string name, int cost = 100) {
  Upgrade u;
  u.name = std::move(name);
  u.Cost = cost;
  return u;
}

// Going from level n to the next takes 300 * n + 300 experience, and the rest is kept. 1799 pays
// 300 and then 600, which leaves 899 at level 2, one short of the 900 for level 3. Damage is one
// more than the level.
TEST(UpgradeLevelRuleTest, ExperienceTurnsIntoLevelsEachAtItsOwnRequirement) {
  struct Case {
    int experience;
    int level;
    int left;
  };
  const Case cases[] = {
      {0, 0, 0},   {299, 0, 299},  {300, 1, 0},  {899, 1, 599},
      {900, 2, 0}, {1799, 2, 899}, {1800, 3, 0}, {4500, 5, 0},  // 300+600+900+1200+1500
  };
  for (const Case& c : cases) {
    // A new upgrade for each row, because a level already gained would raise the next requirement
    // and change the result.
    Upgrade u = MakeUpgrade("Gun");
    u.SetExperience(c.experience);
    EXPECT_EQ(u.Level(), c.level) << c.experience;
    EXPECT_EQ(u.Experience(), c.left) << c.experience;
    EXPECT_EQ(u.Damage(), c.level + 1) << c.experience;
    EXPECT_EQ(u.GetExperienceNextLevel(), 300 * c.level + 300) << c.experience;
  }
}

TEST(UpgradeAssetTest, ReadsNameCostAndIconAndNamesABadField) {
  Upgrade u;
  engine::json::Read(nlohmann::json{{"name", "GunLeft"}, {"Cost", 150}, {"icons", "Circle"}}, u);
  EXPECT_EQ(u.name, "GunLeft");
  EXPECT_EQ(u.Cost, 150);
  EXPECT_TRUE(u.icons);
  EXPECT_EQ(u.Level(), 0) << "level and experience come from the store, not the asset";

  Upgrade defaults;
  engine::json::Read(nlohmann::json{{"name", "GunMiddle"}}, defaults);
  EXPECT_EQ(defaults.Cost, 100);

  // A missing name, a cost given as text and a negative cost are each refused, and the error has
  // to name the field at fault.
  for (auto [bad, field] : {std::pair{nlohmann::json{{"Cost", 100}}, "name"},
                            std::pair{nlohmann::json{{"name", "G"}, {"Cost", "100"}}, "Cost"},
                            std::pair{nlohmann::json{{"name", "G"}, {"Cost", -5}}, "Cost"}}) {
    Upgrade out;
    // A try block instead of EXPECT_THROW, because the path inside the exception has to be read.
    try {
      engine::json::Read(bad, out);
      ADD_FAILURE() << bad.dump() << " was accepted";
    } catch (const engine::json::FieldError& e) {
      EXPECT_EQ(e.Path(), field) << e.what();
    }
  }
}

class ZRUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRow();
    world.OpenEmptyScene();
  }

  // The drawer with three upgrades; its first frame builds the rows.
  ZRUpgrade& MakeDrawer() {
    auto& object = CreateObject("Upgrades");
    auto* drawer = object.AddComponent<ZRUpgrade>();
    // The fields have to be set before the Step below, which builds the rows. The drawer gets the
    // addresses of the fixture's own upgrades, so a purchase shows up in left, middle and right.
    drawer->upgrades = {&left, &middle, &right};
    drawer->upgradeUiTemplate = TemplateRef{kRow};
    drawer->content = &object.CreateChild("Content");
    world.Step();
    return *drawer;
  }

  ZRGameManager& MakeManager(int coins) {
    auto* manager = CreateObject("GameManager").AddComponent<ZRGameManager>();
    world.Step();
    // The balance is set after the manager's first frame, so nothing it does on that frame can
    // replace the amount the test asked for.
    manager->SetCoins(coins);
    return *manager;
  }

  TestWorld world;
  // Right has its own price, so a row that showed or charged another upgrade's cost would be
  // noticed.
  Upgrade left = MakeUpgrade("Left"), middle = MakeUpgrade("Middle"),
          right = MakeUpgrade("Right", 250);
};

TEST_F(ZRUpgradeTest, RowsShowTheStoredLevelsWithExperienceTurnedIntoLevels) {
  world.Store().SaveInt("VS_Level_Middle", 1);
  world.Store().SaveInt("VS_Exp_Middle", 700);  // 600 of it is level 2
  world.Store().SaveInt("VS_Exp_Right", 1000);  // 300 + 600 at level 0
  ZRUpgrade& drawer = MakeDrawer();
  ASSERT_EQ(drawer.spawnUI.size(), 3u);
  EXPECT_EQ(drawer.content->GetTransform().ChildCount(), 3);

  struct Row {
    const char* level;
    const char* experience;
    const char* cost;
    float fill;
  };
  // Middle is stored at level 1 with 700: 600 of it pays for level 2 and 100 is left towards 900.
  // Right starts at level 0 with 1000, pays 300 and 600, and also ends at level 2 with 100. The
  // bar shows the share of the next requirement, 100 / 900.
  const Row rows[] = {{"GUN lvl. 0", "0/300", "100", 0.0f},
                      {"GUN lvl. 2", "100/900", "100", 100.0f / 900},
                      {"GUN lvl. 2", "100/900", "250", 100.0f / 900}};
  for (std::size_t i = 0; i < 3; ++i) {
    UpgradeUI& row = *drawer.spawnUI[i];
    EXPECT_EQ(row.levelText->text, rows[i].level) << i;
    EXPECT_EQ(row.experienceText->text, rows[i].experience) << i;
    EXPECT_EQ(row.costText->text, rows[i].cost) << i;
    EXPECT_FLOAT_EQ(row.progress->fillAmount, rows[i].fill) << i;
  }
  EXPECT_EQ(drawer.Damage(0), 1);
  EXPECT_EQ(drawer.Damage(1), 3);
}

TEST_F(ZRUpgradeTest, APurchaseTakesTheCostAndLevelsUpFrom299Experience) {
  world.Store().SaveInt("VS_Exp_Left", 299);
  ZRUpgrade& drawer = MakeDrawer();
  ZRGameManager& manager = MakeManager(350);
  UpgradeUI& row = *drawer.spawnUI[0];
  // One purchase costs 100 here and adds 100 experience: 299 + 100 = 399, of which 300 buys level
  // 1 and 99 counts towards the next 600. The coins go from 350 to 250.
  row.Upgrades();
  EXPECT_EQ(manager.Coins(), 250);
  EXPECT_EQ(left.Level(), 1);
  EXPECT_EQ(left.Experience(), 99);
  EXPECT_EQ(row.levelText->text, "GUN lvl. 1");
  EXPECT_EQ(row.experienceText->text, "99/600");
  EXPECT_EQ(row.animator->TriggerCount("Up"), 1);
  EXPECT_EQ(drawer.Damage(0), 2);

  // Three purchases at the default cost make level 1 from nothing.
  manager.SetCoins(300);
  for (int i = 0; i < 3; ++i) drawer.spawnUI[1]->Upgrades();
  EXPECT_EQ(middle.Level(), 1);
  EXPECT_EQ(middle.Experience(), 0);
  EXPECT_EQ(manager.Coins(), 0);
}

TEST_F(ZRUpgradeTest, APurchaseWithoutEnoughCoinsChangesNothingButPlaysTheFailure) {
  ZRUpgrade& drawer = MakeDrawer();
  ZRGameManager& manager = MakeManager(249);
  UpgradeUI& row = *drawer.spawnUI[2];  // costs 250
  row.Upgrades();
  EXPECT_EQ(manager.Coins(), 249);
  EXPECT_EQ(right.Experience(), 0);
  // A refusal fires Feil and leaves Up alone, so the row reacts although neither coins nor
  // experience moved.
  EXPECT_EQ(row.animator->TriggerCount("Feil"), 1);
  EXPECT_EQ(row.animator->TriggerCount("Up"), 0);
  manager.SetCoins(250);
  row.Upgrades();
  EXPECT_EQ(manager.Coins(), 0) << "exactly the cost is enough";
  // The price does not scale the gain: paying 250 adds the same 100 experience as paying 100 does.
  EXPECT_EQ(right.Experience(), 100);
}

TEST_F(ZRUpgradeTest, APurchaseStoresTheUpgradeWithTheCoinsPaidAtOnce) {
  ZRUpgrade& drawer = MakeDrawer();
  ZRGameManager& manager = MakeManager(1000);
  // Four purchases add 400 experience, of which 300 becomes level 1 and 100 remains, and they take
  // 400 of the 1000 coins.
  for (int i = 0; i < 4; ++i) drawer.spawnUI[0]->Upgrades();  // level 1, 100 experience
  // No pause and no quit: a kill or a closed window now loses nothing.
  EXPECT_EQ(world.Store().LoadInt("VS_Level_Left", -1), 1);
  EXPECT_EQ(world.Store().LoadInt("VS_Exp_Left", -1), 100);
  EXPECT_EQ(world.Store().LoadInt("VS_Coins", -1), 600);
  EXPECT_FALSE(world.Store().HasKey("VS_Level_Right")) << "only what was bought";
  world.Engine().NotifyPause(true);
  // The default of -1 tells a stored 0 from a missing key. Right was never bought, so its key
  // appears only with the pause.
  EXPECT_EQ(world.Store().LoadInt("VS_Level_Right", -1), 0) << "the background stores them all";
  EXPECT_EQ(manager.Coins(), 600);

  // The next game scene reads them back.
  Destroy(drawer.Owner());
  world.Step();
  // The fixture's upgrade still holds its level in memory. Overwriting it with a fresh one means
  // the values checked below can only come from the store.
  Upgrade fresh = MakeUpgrade("Left");
  left = fresh;
  ZRUpgrade& next = MakeDrawer();
  EXPECT_EQ(left.Level(), 1);
  EXPECT_EQ(left.Experience(), 100);
  EXPECT_EQ(next.spawnUI[0]->experienceText->text, "100/600");
}

TEST_F(ZRUpgradeTest, WithoutUpgradesTheDrawerIsNotBuilt) {
  auto& object = CreateObject("Upgrades");
  auto* drawer = object.AddComponent<ZRUpgrade>();
  // Template and content are set as usual, so the empty upgrade list is the only reason for the
  // error.
  drawer->upgradeUiTemplate = TemplateRef{kRow};
  drawer->content = &object.CreateChild("Content");
  world.Step();
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "Upgrades massiv null!!!"));
  EXPECT_EQ(drawer->content->GetTransform().ChildCount(), 0);
}

// A second VSUiManager removes only its component, but a second drawer takes its object along, so
// whatever else sits on that object goes too.
TEST_F(ZRUpgradeTest, ASecondDrawerGoesWithItsWholeObject) {
  ZRUpgrade& first = MakeDrawer();
  CreateObject("Second").AddComponent<ZRUpgrade>();
  world.Step();
  EXPECT_EQ(ZRUpgrade::Instance.Get(), &first);
  EXPECT_EQ(Engine::Get().FindObject("Second"), nullptr);
}

TEST_F(ZRUpgradeTest, KeyAGivesOneHundredThousandCoins) {
  vs::VSDeveloperKeys::SetEnabled(true);  // as a debug build or --dev has them
  MakeDrawer();
  ZRGameManager& manager = MakeManager(5);
  InputSystem::Current()->InjectKey(engine::Key::A, true);
  world.Step();
  EXPECT_EQ(manager.Coins(), 100005);
  world.Step(3);
  EXPECT_EQ(manager.Coins(), 100005) << "once per press, not per frame held";
}

// ---- statistics and small effects -------------------------------------------------------------

TEST(GameStatisticsTest, ScoreStartsFromTheStoreAndIsStoredAndShownAtOnce) {
  TestWorld world;
  world.OpenEmptyScene();
  auto* text = CreateObject("Score").AddComponent<ui::Text>();
  vs::GameStatistics fresh(text, 7);
  EXPECT_EQ(fresh.Score(), 7);
  EXPECT_EQ(text->text, "x7");
  fresh.SetScore(1500);
  EXPECT_EQ(world.Store().LoadInt("Score", 0), 1500);
  // The text rounds 1500 to whole thousands, while the store keeps the exact score.
  EXPECT_EQ(text->text, "x2k");
  vs::GameStatistics again(text, 7);
  EXPECT_EQ(again.Score(), 1500) << "the stored value wins over the start value";
  again.SetEnabled(false);
  EXPECT_FALSE(text->Owner().ActiveSelf());
}

TEST(UpgradeEffectsTest, TheFlyingCoinRisesAndParksItselfAndThePopupHidesAfterAMoment) {
  TestWorld world;
  world.OpenEmptyScene();
  auto& coin = CreateObject("Coin");
  auto* money = coin.AddComponent<vs::VSMoney>();
  // The curve runs from 0 at the start to 1 at two seconds, so halfway through its life the coin
  // has about half its size.
  money->sizeMoney = AnimationCurve::Linear(0, 0, 2, 1);
  world.StepSeconds(1);
  EXPECT_NEAR(coin.GetTransform().Position().y, 2, 0.1);
  EXPECT_NEAR(coin.GetTransform().LocalScale().x, 0.5f, 0.05f);
  // The total is now 2.1 seconds, past the life of 2. The coin is switched off and not destroyed,
  // so it can be activated again, and that resets its LifeTime.
  world.StepSeconds(1.1);
  EXPECT_FALSE(coin.ActiveSelf());
  coin.SetActive(true);
  EXPECT_FLOAT_EQ(money->LifeTime, 2) << "reused with a fresh life";

  auto& popup = CreateObject("Popup");
  popup.AddComponent<vs::UpgradeCanvas>();
  // The popup must still show after 0.3 seconds and be gone after 0.5, which leaves room on both
  // sides of the moment it hides.
  world.StepSeconds(0.3);
  EXPECT_TRUE(popup.ActiveSelf());
  world.StepSeconds(0.2);
  EXPECT_FALSE(popup.ActiveSelf());
}

}  // namespace
