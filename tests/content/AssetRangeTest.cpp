// Every shipped settings asset loads clean, and a value out of its range in any of them is an
// error that names the file, the field and what was wrong, with nothing loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/dailyrewards/VSDailyReward.hpp"
#include "game/gameplay/LevelDataBase.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/ui/VSGameSettingsSo.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "monetisation/TovuDailyRewardsSettingsSo.hpp"
#include "services/purchases/ProductCatalog.hpp"
#include "settings/TovuGameSettingsSo.hpp"
#include "settings/TovuUserGameSettingsSo.hpp"
#include "support/TestWorld.hpp"
#include "ui/TovuPacketLoader.hpp"
#include "ui/TovuUiManagerSettings.hpp"

namespace content_test {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Resources;

// Each shipped asset by file name, loaded as the game loads it; true when it loaded.
const std::map<std::string, std::function<bool(const std::string&)>>& Loaders() {
  // Built once, on the first call, by a lambda run on the spot; both tests then share the same
  // map. The key is the asset's file name without its extension, and the same string is passed to
  // the loader as its argument. Each loader reduces its typed pointer to a bool, so assets of
  // unrelated types fit in one table.
  static const std::map<std::string, std::function<bool(const std::string&)>> loaders = [] {
    auto buff = [](const std::string& n) { return Resources::Load<vs::VSBuff>(n) != nullptr; };
    auto upgrade = [](const std::string& n) { return Resources::Load<vs::Upgrade>(n) != nullptr; };
    std::map<std::string, std::function<bool(const std::string&)>> m;
    for (const char* n :
         {"BuffSpeedFire", "BuffBustDamage", "BuffTimeDilation", "BuffStarKiller",
          "PassiveSpeedFire", "PassiveBustDamage", "PassiveTimeDilation", "PassiveStarKiller"})
      m[n] = buff;
    for (const char* n : {"UpgradeGunLeft", "UpgradeGunMiddle", "UpgradeGunRight"}) m[n] = upgrade;
    m["DataBase"] = [](const std::string& n) {
      return Resources::Load<vs::LevelDataBase>(n) != nullptr;
    };
    m["GameManagerSO"] = [](const std::string& n) {
      return Resources::Load<vs::ZRGameManagerSO>(n) != nullptr;
    };
    m["ProductCatalog"] = [](const std::string& n) {
      return Resources::Load<services::ProductCatalog>(n) != nullptr;
    };
    m["VSGameSettings"] = [](const std::string& n) {
      return Resources::Load<vs::VSGameSettingsSo>(n) != nullptr;
    };
    m["TovuGameSettings"] = [](const std::string& n) {
      return Resources::Load<tovu::TovuGameSettingsSo>(n) != nullptr;
    };
    // The one loader with a step before the load. The step runs on every call, so the shipped
    // asset and each of the four mutated rewards cases below go through it alike.
    m["TovuDailyRewardsSettings"] = [](const std::string& n) {
      vs::VSDailyReward::SubsystemRegistration();
      return Resources::Load<tovu::TovuDailyRewardsSettingsSo>(n) != nullptr;
    };
    m["TovuPacketLoader"] = [](const std::string& n) {
      return Resources::Load<tovu::TovuPacketLoader>(n) != nullptr;
    };
    m["TovuUiManagerSettings"] = [](const std::string& n) {
      return Resources::Load<tovu::TovuUiManagerSettings>(n) != nullptr;
    };
    m["TovuUserGameSettings"] = [](const std::string& n) {
      return Resources::Load<tovu::TovuUserGameSettingsSo>(n) != nullptr;
    };
    return m;
  }();
  return loaders;
}

// Lets a test point the resource root at another directory and puts the process-wide state back
// afterwards: the root, the loaded assets and the layer names all outlive a single test.
class AssetRange : public ::testing::Test {
 protected:
  // The root is remembered here, before a test can change it. The layer name is set before
  // anything loads, and the clear drops assets left by an earlier test, so that the first load
  // reads the disk.
  AssetRange() : shipped_(Resources::Root()) {
    engine::LayerMask::SetLayerName(8, "Tank");
    Resources::Clear();
  }
  // This body runs before the members are destroyed, so shipped_ still holds the path and the
  // world is still up. Clearing after the root is back keeps assets read from the mutated
  // directory from reaching the next test.
  ~AssetRange() override {
    Resources::SetRoot(shipped_);
    Resources::Clear();
    engine::LayerMask::ResetLayerNames();
  }

  // Reads from shipped_ and not from the current root, so a case starts from the unmodified
  // document even while the root points at the mutated copy. The last two arguments of parse make
  // malformed JSON throw and let the file contain comments.
  nlohmann::json Shipped(const std::string& name) const {
    std::ifstream in(shipped_ / (name + ".json"));
    return nlohmann::json::parse(in, nullptr, true, true);
  }

  testing_support::TestWorld world;
  fs::path shipped_;
};

// Checks the match in both directions: a file without a loader stops the test inside the loop, and
// a loader without a file shows up in the count after it. Files in subdirectories are not visited.
TEST_F(AssetRange, EveryShippedAssetHasAReaderAndLoadsWithoutAnErrorLine) {
  int seen = 0;
  for (const auto& file : fs::directory_iterator(shipped_)) {
    if (file.path().extension() != ".json") continue;
    const std::string name = file.path().stem().string();
    auto loader = Loaders().find(name);
    ASSERT_NE(loader, Loaders().end()) << name << " is shipped but nothing here reads it";
    EXPECT_TRUE(loader->second(name)) << name;
    ++seen;
  }
  // File names are unique and each one was found in the map, so equal counts mean that every
  // loader has its file. With 20 loaders, removing one shipped file leaves seen at 19 and fails
  // here.
  EXPECT_EQ(seen, static_cast<int>(Loaders().size()));
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Warning), 0);
}

// Changes one value at a time in a private copy of the assets, loads that asset, and expects a
// null result with exactly one error line.
TEST_F(AssetRange, AValueOutOfRangeNamesTheFileAndTheFieldAndLoadsNothing) {
  // asset serves as file name and as key into Loaders(). expected is searched for as a substring,
  // so it may stop before the message ends, as "number 1e+39" does.
  struct Case {
    const char* asset;
    const char* pointer;  // the value replaced, as a JSON pointer into the shipped file
    const char* value;    // its replacement, as JSON
    const char* expected;
  };
  // Pointer and message count from zero alike: /levels/1/LevelObjects/2/TimeSpawn is reported as
  // levels[1].LevelObjects[2].TimeSpawn. 1e308 and 1e39 are valid doubles but exceed the largest
  // float, about 3.4e38, and 3000000000 exceeds the 32-bit limit of 2147483647. A number written
  // with an exponent is parsed as floating point, which is why 1e10 comes back as 10000000000.0
  // while 3000000000 has no decimal part.
  const Case cases[] = {
      {"GameManagerSO", "/tanksRaycastDistance", "0", "field tanksRaycastDistance: must be > 0"},
      {"GameManagerSO", "/tanksRaycastDistance", "-1", "field tanksRaycastDistance: must be > 0"},
      {"GameManagerSO", "/tanksRaycastDistance", "1e308",
       "field tanksRaycastDistance: number 1e+308 out of range"},
      {"GameManagerSO", "/tanksLayerMask", "-1", "field tanksLayerMask: number -1 out of range"},
      {"DataBase", "/levels", "[]", "field levels: must not be empty"},
      {"DataBase", "/levels/0/factorCoins", "-1",
       "field levels[0].factorCoins: must be ≥ 0, got -1"},
      {"DataBase", "/levels/2/factorCoins", "3000000000",
       "field levels[2].factorCoins: number 3000000000 out of range"},
      {"DataBase", "/levels/0/factorHeals", "0", "field levels[0].factorHeals: must be > 0, got 0"},
      {"DataBase", "/levels/1/LevelObjects", "[]",
       "field levels[1].LevelObjects: must not be empty"},
      {"DataBase", "/levels/1/LevelObjects/2/TimeSpawn", "-1",
       "field levels[1].LevelObjects[2].TimeSpawn: must be ≥ 0, got -1"},
      {"DataBase", "/levels/1/LevelObjects/2/TimeSpawn", "1e308",
       "field levels[1].LevelObjects[2].TimeSpawn: number 1e+308 out of range"},
      {"DataBase", "/levels/1/LevelObjects/0/IdRoad", "3",
       "field levels[1].LevelObjects[0].IdRoad: lane 3 out of range"},
      {"BuffSpeedFire", "/lifeTime", "-1", "field lifeTime: must be > 0, got -1"},
      {"BuffSpeedFire", "/lifeTime", "0", "field lifeTime: must be > 0, got 0"},
      {"BuffSpeedFire", "/lifeTime", "1e308", "field lifeTime: number 1e+308 out of range"},
      {"BuffSpeedFire", "/MultiplierValue", "-0.5", "field MultiplierValue: must be ≥ 0, got -0.5"},
      {"BuffTimeDilation", "/MultiplierValue", "1e39", "field MultiplierValue: number 1e+39"},
      {"PassiveSpeedFire", "/_maxTime", "-1", "field _maxTime: must be ≥ 0, got -1"},
      {"PassiveSpeedFire", "/ID", "1e10", "field ID: number 10000000000.0 out of range"},
      {"PassiveBustDamage", "/TypeBuff", "4", "field TypeBuff: value 4 out of range"},
      {"UpgradeGunLeft", "/Cost", "-1", "field Cost: must be ≥ 0, got -1"},
      {"UpgradeGunLeft", "/name", "\"\"", "field name: must not be empty"},
      {"TovuDailyRewardsSettings", "/rewards/0/countMoney", "0",
       "field rewards[0].countMoney: must be ≥ 1, got 0"},
      {"TovuDailyRewardsSettings", "/rewards/1/day", "0",
       "field rewards[1].day: must be ≥ 1, got 0"},
      {"TovuDailyRewardsSettings", "/rewards/2/kind", "\"Gems\"",
       "field rewards[2].kind: no reward of kind \"Gems\" is known"},
      {"TovuDailyRewardsSettings", "/rewards/6/buff", "\"NoSuchBuff\"",
       "field rewards[6].buff: no buff asset \"NoSuchBuff\" exists"},
      {"VSGameSettings", "/uiControllerTemplate", "\"\"",
       "field uiControllerTemplate: must not be empty"},
      {"ProductCatalog", "/products/0/price", "\"2,99\"", "field products[0].price: must be a"},
      {"TovuPacketLoader", "/timeDelayMs", "-1", "field timeDelayMs: must be ≥ 0, got -1"},
      {"TovuPacketLoader", "/timeDelayMs", "1e10", "field timeDelayMs: number 10000000000.0"},
      {"TovuGameSettings", "/splashScreenColor", "[2, 0, 0]", "field splashScreenColor: colour"},
      {"TovuUserGameSettings", "/setups/0/Id", "\"\"", "field setups[0].Id: must not be empty"},
      {"TovuUiManagerSettings", "/groups/1/windows/0/windowTemplate", "7",
       "field groups[1].windows[0].windowTemplate: expected string"},
  };
  // The whole directory is copied, not just the asset under test, so that a load which looks up
  // another asset, as a reward does with its buff, still finds it.
  const fs::path dir = world.DataDir() / "mutated";
  fs::create_directories(dir);
  fs::copy(shipped_, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  Resources::SetRoot(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.asset) + c.pointer + " = " + c.value);
    nlohmann::json document = Shipped(c.asset);
    const nlohmann::json::json_pointer at(c.pointer);
    // Writing through a JSON pointer creates what is absent, so a stale path would quietly build a
    // new structure and test that. Only the parent has to exist: for
    // /levels/1/LevelObjects/2/TimeSpawn that is the third object, and the field itself may be
    // left out of the shipped file.
    ASSERT_TRUE(document.contains(at.parent_pointer())) << "the case no longer fits the asset";
    document[at] = nlohmann::json::parse(c.value);
    // The stream is a temporary, closed at the end of this statement, so the file is complete on
    // disk before the load below.
    std::ofstream(dir / (std::string(c.asset) + ".json")) << document.dump(1);
    // Without this the loader could return the asset kept from an earlier case. Emptying the log
    // capture as well makes the count below cover this case alone.
    Resources::Clear();
    world.LogCapture().Clear();

    EXPECT_FALSE(Loaders().at(c.asset)(c.asset));
    const auto errors = world.LogCapture().Texts(LogLevel::Error);
    // Exactly one line: a second error would mean the load went on complaining after the bad
    // value. The assertion also guards errors[0] below, and its failure ends the test with the
    // later cases unrun.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string(c.asset) + ".json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];

    // A later case for the same asset overwrites the file anyway; the restore matters for cases on
    // other assets, which must not meet this bad value through a reference.
    fs::copy_file(shipped_ / (std::string(c.asset) + ".json"),
                  dir / (std::string(c.asset) + ".json"), fs::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace content_test
