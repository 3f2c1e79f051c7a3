// The authored settings assets: each loads without an error line, names only registered
// templates of the right kind, and the levels grow harder from one to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content/game/GameScene.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/gameplay/LevelDataBase.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/tanks/Tower.hpp"
#include "game/ui/VSGameSettingsSo.hpp"
#include "game/ui/VSUiController.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "game/walls/Buff.hpp"
#include "game/walls/Coin.hpp"
#include "game/walls/Wall.hpp"
#include "support/TestWorld.hpp"

namespace content_test {
namespace {

using namespace engine;
using vs::LevelObject;

// The first test expects 4 active kinds, 4 passive kinds and 3 upgrade names, which are the
// lengths of these lists; a name added to one of them needs its count changed too.
constexpr const char* kBuffAssets[] = {"BuffSpeedFire", "BuffBustDamage", "BuffTimeDilation",
                                       "BuffStarKiller"};
constexpr const char* kPassiveAssets[] = {"PassiveSpeedFire", "PassiveBustDamage",
                                          "PassiveTimeDilation", "PassiveStarKiller"};
constexpr const char* kUpgradeAssets[] = {"UpgradeGunLeft", "UpgradeGunMiddle", "UpgradeGunRight"};

// Opens an empty scene in which the templates named by the assets can be instantiated and
// inspected without the game itself running.
class GameAssets : public ::testing::Test {
 protected:
  // Templates have to be registered before Built can instantiate one by name.
  GameAssets() {
    content::RegisterGameTemplates();
    world.OpenEmptyScene();
  }
  // Runs while the world still exists, since members are destroyed after this body. It leaves no
  // loaded asset or layer name behind for the next test.
  ~GameAssets() override {
    Resources::Clear();
    LayerMask::ResetLayerNames();
  }

  // The template built once, to look at what it carries.
  SceneObject& Built(const std::string& name) {
    // Levels name the same few templates again and again, so the first instance is kept and handed
    // out on later calls. Callers therefore share one object and should only read from it.
    auto it = built_.find(name);
    if (it != built_.end()) return *it->second;
    SceneObject* o = Engine::Get().Instantiate(name);
    EXPECT_NE(o, nullptr) << name;
    // Switched off at once: the instance is there to have its components and fields read, not to
    // take part in the scene.
    o->SetActive(false);
    return *built_.emplace(name, o).first->second;
  }

  // Hit points a level's walls start with, before the player's level is added.
  int LevelHeals(const vs::Level& level) {
    // Three walls of 10 in a level with factorHeals 2 give (10 + 10 + 10) * 2 = 60. Coins and
    // buffs add nothing. Each enemy template must carry a Wall, which the first test checks
    // separately.
    int sum = 0;
    for (const LevelObject& o : level.LevelObjects)
      if (o.Type == LevelObject::TypeObject::Enemy)
        sum += Built(o.ObjectTemplate.name).GetComponent<vs::Wall>()->defaultHeals;
    return sum * level.factorHeals;
  }

  // Declared before the world, so its constructor empties the resource cache before the world is
  // built and before the fixture's constructor body runs.
  struct Clean {
    Clean() { Resources::Clear(); }
  } clean_;
  testing_support::TestWorld world;
  // Bare pointers to instances living in the world's scene. Declared after the world, the map is
  // destroyed before it and never outlives what it points to.
  std::map<std::string, SceneObject*> built_;
};

// Goes from the assets to what they refer to: first every asset is loaded and its values compared,
// then each template name found in them is checked against the registry, built, and asked for the
// component its role needs.
TEST_F(GameAssets, EveryAssetLoadsAndNamesRegisteredTemplatesOfItsKind) {
  auto* so = Resources::Load<vs::ZRGameManagerSO>(vs::ZRGameManagerSO::AssetName);
  auto* db = Resources::Load<vs::LevelDataBase>(vs::LevelDataBase::AssetName);
  auto* game = Resources::Load<vs::VSGameSettingsSo>("VSGameSettings");
  ASSERT_NE(so, nullptr);
  ASSERT_NE(db, nullptr);
  ASSERT_NE(game, nullptr);
  // Sets drop duplicates, so their sizes show whether the values differ: if two of the four active
  // buffs shared a kind, activeKinds would end at 3.
  std::set<vs::VSMyBuff::TypeBuff> activeKinds, passiveKinds;
  std::set<int> passiveIds;
  for (const char* name : kBuffAssets) {
    vs::VSBuff* b = vs::VSBuff::Load(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->TypeUseBuff, vs::VSMyBuff::TypeUseBuff::Active) << name;
    activeKinds.insert(b->TypeBuff);
  }
  for (const char* name : kPassiveAssets) {
    vs::VSBuff* b = vs::VSBuff::Load(name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->TypeUseBuff, vs::VSMyBuff::TypeUseBuff::Passive) << name;
    passiveKinds.insert(b->TypeBuff);
    passiveIds.insert(b->ID);
  }
  EXPECT_EQ(activeKinds.size(), 4u);
  EXPECT_EQ(passiveKinds.size(), 4u);
  EXPECT_EQ(passiveIds.size(), 4u);  // a stored passive buff finds its own template
  std::set<std::string> upgradeNames;
  for (const char* name : kUpgradeAssets) {
    vs::Upgrade* u = vs::Upgrade::Load(name);
    ASSERT_NE(u, nullptr) << name;
    upgradeNames.insert(u->name);
  }
  EXPECT_EQ(upgradeNames.size(), 3u);  // each tank's gun is stored under its own keys
  // Checked here as well as at the end, so that an error from loading the assets can be told apart
  // from one raised while templates are built.
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);

  const auto& registered = content::GameTemplateNames();
  // A name must pass both ways: the engine can instantiate it, and the game's own list contains
  // it. The callers assert this before calling Built, which needs an instance to work on.
  auto known = [&](const std::string& name) {
    return Engine::TemplateRegistered(name) &&
           std::find(registered.begin(), registered.end(), name) != registered.end();
  };
  // The index ties the three arrays together: entry i of the tanks and entry i of the towers
  // belong to the same number, and that tower's colour must be the enumerator with value i.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(known(so->tankTemplates[static_cast<std::size_t>(i)].name)) << i;
    ASSERT_TRUE(known(so->towerTemplates[static_cast<std::size_t>(i)].name)) << i;
    SceneObject& tank = Built(so->tankTemplates[static_cast<std::size_t>(i)].name);
    EXPECT_NE(tank.GetComponent<vs::Tanks>(), nullptr);
    EXPECT_TRUE(tank.CompareTag("Tank"));
    EXPECT_TRUE(so->tanksLayerMask.Contains(tank.Layer()));  // the tank-pick ray sees it
    auto* tower =
        Built(so->towerTemplates[static_cast<std::size_t>(i)].name).GetComponent<vs::Tower>();
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->color, static_cast<vs::VSColor>(i));
  }
  ASSERT_TRUE(known(so->inputSystemTemplate.name));
  EXPECT_NE(Built(so->inputSystemTemplate.name).GetComponent<vs::VSPlayerTankInputSystem>(),
            nullptr);
  ASSERT_TRUE(known(game->uiControllerTemplate.name));
  EXPECT_NE(Built(game->uiControllerTemplate.name).GetComponent<vs::VSUiController>(), nullptr);

  for (std::size_t l = 0; l < db->levels.size(); ++l) {
    // Every object of every level is visited, but Built makes one instance per template name, so
    // the cost follows the number of templates and not the length of the levels.
    for (const LevelObject& o : db->levels[l].LevelObjects) {
      const std::string& name = o.ObjectTemplate.name;
      ASSERT_TRUE(known(name)) << "level " << l << ": " << name;
      SceneObject& built = Built(name);
      switch (o.Type) {
        case LevelObject::TypeObject::Enemy:
          EXPECT_NE(built.GetComponent<vs::Wall>(), nullptr) << name;
          break;
        case LevelObject::TypeObject::Money:
          EXPECT_NE(built.GetComponent<vs::Coin>(), nullptr) << name;
          break;
        // A pick-up has to carry a buff asset, and an Active one; a Passive buff on the track
        // fails. Both pointers are asserted because the following line dereferences them.
        case LevelObject::TypeObject::Buff: {
          auto* pickup = built.GetComponent<vs::Buff>();
          ASSERT_NE(pickup, nullptr) << name;
          ASSERT_NE(pickup->buff, nullptr) << name;
          EXPECT_EQ(pickup->buff->TypeUseBuff, vs::VSMyBuff::TypeUseBuff::Active) << name;
          break;
        }
      }
    }
  }
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

TEST_F(GameAssets, LevelsStartSimpleAndGrowHarder) {
  auto* db = Resources::Load<vs::LevelDataBase>(vs::LevelDataBase::AssetName);
  ASSERT_NE(db, nullptr);
  const auto& levels = db->levels;
  // Also guards the indexing below: the first loop reads levels 0 to 4, and levels.size() - 10 is
  // unsigned and would wrap to a huge number with fewer than ten levels.
  ASSERT_GE(levels.size(), 30u);

  // The first levels: a lane keeps the colour its tank starts with, few walls, no pick-ups.
  for (std::size_t l = 0; l < 5; ++l) {
    int walls = 0;
    for (const LevelObject& o : levels[l].LevelObjects) {
      // Levels count from 0 here, so a buff may first appear in the fifth level. Coins are not
      // restricted.
      if (o.Type == LevelObject::TypeObject::Buff) {
        EXPECT_GE(l, 4u) << "a buff in level " << l;
      }
      if (o.Type != LevelObject::TypeObject::Enemy) continue;
      ++walls;
      // Colour and lane are compared by number: a wall in lane 2 must have the colour whose
      // enumerator value is 2.
      EXPECT_EQ(static_cast<int>(o.colorRoad), o.IdRoad) << "level " << l;
    }
    EXPECT_LE(walls, 7) << l;
    EXPECT_FALSE(levels[l].increaseDifficulty) << l;
  }

  // Later, a lane changes colour within a level, and the levels carry pick-ups.
  auto mixesALane = [](const vs::Level& level) {
    // Colours are gathered per lane, so differently coloured lanes do not count as mixed. Lane 0
    // with colours 0, 0, 1 holds two distinct values and makes the level mixed; lane 0 all 0
    // beside lane 1 all 1 does not.
    std::map<int, std::set<vs::VSColor>> colours;
    for (const LevelObject& o : level.LevelObjects)
      if (o.Type == LevelObject::TypeObject::Enemy) colours[o.IdRoad].insert(o.colorRoad);
    return std::any_of(colours.begin(), colours.end(),
                       [](const auto& lane) { return lane.second.size() > 1; });
  };
  auto hasBuff = [](const vs::Level& level) {
    return std::any_of(
        level.LevelObjects.begin(), level.LevelObjects.end(),
        [](const LevelObject& o) { return o.Type == LevelObject::TypeObject::Buff; });
  };
  int mixed = 0, withBuffs = 0;
  // The last ten levels, 20 to 29 when there are 30. Each bool adds 0 or 1, so the limits below
  // read as at least 8 and at least 5 levels out of ten.
  for (std::size_t l = levels.size() - 10; l < levels.size(); ++l) {
    mixed += mixesALane(levels[l]);
    withBuffs += hasBuff(levels[l]);
    EXPECT_TRUE(levels[l].increaseDifficulty) << l;
  }
  EXPECT_GE(mixed, 8);
  EXPECT_GE(withBuffs, 5);

  // Hit points rise: each stretch of five levels outweighs the one before.
  int previous = -1;
  // Starting from -1 lets the first stretch pass with any sum from 0 up; after that the rise must
  // be strict. Only full stretches count: with 32 levels the last one compared is 25 to 29, and
  // levels 30 and 31 are left out.
  for (std::size_t first = 0; first + 5 <= levels.size(); first += 5) {
    int sum = 0;
    for (std::size_t l = first; l < first + 5; ++l) sum += LevelHeals(levels[l]);
    EXPECT_GT(sum, previous) << "levels " << first << " to " << first + 4;
    previous = sum;
  }
}

}  // namespace
}  // namespace content_test
