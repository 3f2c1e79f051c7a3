#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/Application.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/gameplay/VSDeveloperKeys.hpp"
#include "game/gameplay/VSLevelConstruct.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/tanks/Tower.hpp"

namespace gameplay_test {
namespace {

using namespace engine;
using vs::GameplayState;
using vs::VSColor;
using vs::ZRGameManager;

TEST_F(GameplayWorld, FirstFrameRestoresProgressEntersLobbyAndBuildsTheTanks) {
  // Progress goes into the store before the manager exists, because its first frames read it. With
  // 150 coins the balance is above the 100 at which the upgrade hint appears.
  world.Store().SaveInt("VS_Coins", 150);
  world.Store().SaveInt("VS_Level", 2);
  StartManager();

  EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Lobby);
  EXPECT_EQ(manager->Coins(), 150);
  EXPECT_EQ(manager->Level(), 2);
  EXPECT_EQ(ui->coinsUiText->text, "150");
  EXPECT_TRUE(ui->tapUpgrade->ActiveSelf());
  ASSERT_EQ(manager->SpawnTanks().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    vs::Tanks& tank = Tank(i);
    EXPECT_EQ(tank.idTanks, i);
    // Lane, tank number and colour share one index at the start, so lane 0 is blue, 1 yellow and 2
    // red in the tank, its tower and its portal.
    EXPECT_EQ(tank.NumberCollor(), i);
    EXPECT_FLOAT_EQ(tank.GetTransform().Position().x, kLaneX[i]);
    EXPECT_FLOAT_EQ(tank.target.z, 25);
    ASSERT_TRUE(settings->spawnTowers[static_cast<std::size_t>(i)]);
    // The settings and the tank have to refer to the same tower object, not to two equal ones.
    EXPECT_EQ(tank.targetTower.Get(), settings->spawnTowers[static_cast<std::size_t>(i)].Get());
    EXPECT_EQ(tank.targetTower->Owner().Name(), std::to_string(i));
    EXPECT_EQ(portal->GetColor(i), static_cast<VSColor>(i));
  }

  // Asking for the state it is in is refused and changes nothing.
  world.LogCapture().Clear();
  manager->SetGameplayState(GameplayState::Lobby);
  world.Step(2);
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Error, "You can't specify the same state! Lobby"));
  EXPECT_EQ(manager->SpawnTanks().size(), 3u);
  // Entering the lobby a second time would have built another set and left six tanks in the scene.
  EXPECT_EQ(Engine::Get().FindObjectsOfType<vs::Tanks>().size(), 3u);
}

TEST_F(GameplayWorld, MissingLaneObjectOrSettingsIsReportedAndNothingIsBuilt) {
  Engine::Get().Destroy(*Engine::Get().FindObject("PointSpawnWall"));
  // The frame lets the destruction take effect before the manager starts looking for its spawn
  // points. The tank points are still there, so this shows that one missing parent is enough to
  // build nothing.
  world.Step(1);
  StartManager();
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Error, "Missing on the stage 'PointSpawnWall'"));
  EXPECT_TRUE(manager->SpawnTanks().empty());
}

// A plain test with its own world, because the GameplayWorld fixture would have put settings into
// the cache. The manager still reaches the lobby, only without tanks.
TEST(ZRGameManagerSettings, MissingSettingsAssetIsReported) {
  testing_support::TestWorld world;
  EmptyResources resources(world.DataDir() / "resources");
  world.OpenEmptyScene();
  auto* m = CreateObject("GameManager").AddComponent<ZRGameManager>();
  world.Step(2);
  EXPECT_TRUE(world.LogCapture().ContainsAt(
      LogLevel::Error, "Settings asset \"GameManagerSO\" not found: " +
                           (world.DataDir() / "resources" / "GameManagerSO.json").string()));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "Settings not found!"));
  EXPECT_EQ(m->CurrentGameplayState(), GameplayState::Lobby);
  EXPECT_TRUE(m->SpawnTanks().empty());
}

TEST(ZRGameManagerCoins, SaturateInsteadOfWrappingAndTruncateTheWinBonus) {
  struct Case {
    int a, b, sum;
  };
  for (const Case& c :
       {Case{1, 2, 3}, Case{INT_MAX, 1, INT_MAX}, Case{INT_MAX - 5, 100000, INT_MAX},
        Case{INT_MIN, -1, INT_MIN}, Case{10, -25, -15}, Case{INT_MAX, INT_MIN, -1}})
    EXPECT_EQ(ZRGameManager::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;

  EXPECT_EQ(ZRGameManager::WinBonus(1.5f, 7), 10);  // 10.5 truncated
  EXPECT_EQ(ZRGameManager::WinBonus(2.0f, 0), 0);
  // The product is 1e13, far outside int. Converting such a float to int is undefined behaviour,
  // so the limit has to be applied before the conversion.
  EXPECT_EQ(ZRGameManager::WinBonus(1e10f, 1000), INT_MAX);
}

TEST_F(GameplayWorld, CoinBalanceRules) {
  StartManager();
  manager->SetCoins(99);
  EXPECT_FALSE(ui->tapUpgrade->ActiveSelf());
  manager->AddCoin(1);
  EXPECT_TRUE(ui->tapUpgrade->ActiveSelf()) << "exactly 100 shows the upgrade hint";
  EXPECT_EQ(ui->coinsUiText->text, "100");

  // HaveCoins is a purchase and not just a query: a price of 101 is refused and leaves the 100
  // untouched, while a price of 100 succeeds and takes the balance to 0.
  EXPECT_FALSE(manager->HaveCoins(101));
  EXPECT_EQ(manager->Coins(), 100);
  EXPECT_TRUE(manager->HaveCoins(100));
  EXPECT_EQ(manager->Coins(), 0);

  manager->SetCoins(INT_MAX - 10);
  manager->AddCoin(ZRGameManager::DeveloperCoins);
  EXPECT_EQ(manager->Coins(), INT_MAX);
  // The first withdrawal is exact, INT_MAX + INT_MIN = -1. Only the second one passes the lower
  // end and is held at INT_MIN.
  manager->AddCoin(INT_MIN);
  manager->AddCoin(INT_MIN);
  EXPECT_EQ(manager->Coins(), INT_MIN) << "a large withdrawal saturates instead of wrapping";
  EXPECT_EQ(manager->CountCoinsFromLevel(), 0)
      << "nothing gathered while the balance is not positive";
}

TEST_F(GameplayWorld, DeveloperKeyGrantsCoinsOnce) {
  vs::VSDeveloperKeys::SetEnabled(true);  // as a debug build or --dev has them
  StartManager();
  Input().InjectKey(engine::Key::A, true);
  world.Step(1);
  Input().InjectKey(engine::Key::A, false);
  world.Step(2);
  EXPECT_EQ(manager->Coins(), ZRGameManager::DeveloperCoins);
  EXPECT_EQ(world.Store().LoadInt("VS_Coins", 0), ZRGameManager::DeveloperCoins)
      << "coins paid out are stored at once";
}

TEST_F(GameplayWorld, PauseStopsTimeAndInputAndBackgroundSavesProgress) {
  StartManager();
  EnterGame();
  // The input component is reached through the settings once the manager is running, and entering
  // the game has enabled it.
  auto* mapping = settings->tanksInputSystem.Get();
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(mapping->CurrentState(), vs::VSPlayerTankInputSystem::State::Enabled);

  settings->PauseGame();
  EXPECT_TRUE(manager->IsPause());
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(mapping->CurrentState(), vs::VSPlayerTankInputSystem::State::Disabled);
  EXPECT_EQ(ui->currentStatus, vs::GameplayStatus::PauseGame);
  // The same toggle that leaves the pause must undo all three effects: time scale, input state and
  // UI status.
  settings->PauseUnPause();
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(mapping->CurrentState(), vs::VSPlayerTankInputSystem::State::Enabled);
  EXPECT_EQ(ui->currentStatus, vs::GameplayStatus::Gameplay);

  // Setting coins or level changes memory only. The store stays without the key until the pause
  // notice arrives, unlike payouts and finished levels, which are written at once.
  manager->SetCoins(321);
  manager->SetLevel(7);
  Engine::Get().NotifyPause(false);
  EXPECT_FALSE(world.Store().HasKey("VS_Coins")) << "nothing is saved on resume";
  Engine::Get().NotifyPause(true);
  EXPECT_EQ(world.Store().LoadInt("VS_Coins", 0), 321);
  EXPECT_EQ(world.Store().LoadInt("VS_Level", 0), 7);

  // Closing the window is a quit, not a pause: progress is kept then too.
  manager->SetCoins(654);
  manager->SetLevel(8);
  Engine::Get().NotifyQuit();
  EXPECT_EQ(world.Store().LoadInt("VS_Coins", 0), 654);
  EXPECT_EQ(world.Store().LoadInt("VS_Level", 0), 8);
}

TEST_F(GameplayWorld, EachSocialLinkPaysTwentyCoinsOnce) {
  std::vector<std::string> opened;
  // The opener is replaced so that no browser starts. It captures a local vector by reference,
  // which is why it is reset before the test returns.
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  settings->linkDiscord = "https://discord.example.com/invite";
  StartManager();
  // The second click opens the link again but pays nothing: three links opened, two of them
  // different, 2 x 20 = 40 coins.
  settings->OpenLinkInstagram();
  settings->OpenLinkInstagram();
  settings->OpenLinDiscord();
  EXPECT_EQ(manager->Coins(), 40);
  EXPECT_EQ(world.Store().LoadInt("VS_Coins", 0), 40) << "stored with the link's mark";
  EXPECT_TRUE(world.Store().LoadBool("LinkInstagram", false));
  EXPECT_TRUE(world.Store().LoadBool("LinkDiscord", false));
  // A link that was never opened leaves no mark in the store.
  EXPECT_FALSE(world.Store().HasKey("LinkTouTube"));
  ASSERT_EQ(opened.size(), 3u);
  // No Instagram link was set in the settings, so the default site is opened in its place.
  EXPECT_EQ(opened[0], std::string(vs::ZRGameManagerSO::DefaultSiteLink));
  EXPECT_EQ(opened[2], "https://discord.example.com/invite");
  Application::Reset();
}

// ---- the level flow ----------------------------------------------------------------------------

TEST_F(GameplayWorld, LevelCompletesOnlyAfterTheLastSpawnAndItsPauseThenWinsWithoutABoss) {
  vs::Level level;
  // TimeSpawn is the pause after an object's own spawn, here 25 frames. The expected course is the
  // first coin about 50 frames into the game, the second 25 later, and the win about 26 after
  // that.
  level.LevelObjects = {
      Object("GT.Coin", vs::LevelObject::TypeObject::Money, 0, VSColor::Red, 0.5f),
      Object("GT.Coin", vs::LevelObject::TypeObject::Money, 2, VSColor::Blue, 0.5f)};
  InstallLevels({level});
  StartManager();
  settings->ButtonStartGame();
  world.Step(3);
  ASSERT_EQ(manager->CurrentGameplayState(), GameplayState::Game);
  vs::Level* current = manager->CurrentGameLevel();
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->LevelCreate());
  EXPECT_FALSE(current->LevelObjects[0].CurrentObject()->ActiveSelf()) << "built inactive";

  // The first spawn comes a second into the game.
  const int first =
      StepUntil([&] { return current->LevelObjects[0].CurrentObject()->ActiveSelf(); });
  EXPECT_NEAR(first, 50, 2);
  EXPECT_EQ(portal->GetColor(0), VSColor::Red);
  EXPECT_NEAR(current->LevelObjects[0].CurrentObject()->GetTransform().Position().y, 0.5f, 1e-4f);
  // The count of dealt-with objects is set by hand while the second coin is still waiting. The
  // level then reports itself completed, which isolates the rule that the manager must not declare
  // the win yet.
  current->SetCountDestroy(2);  // everything dealt with before the last spawn
  EXPECT_TRUE(current->IsCompletedLevel());

  const int second =
      StepUntil([&] { return current->LevelObjects[1].CurrentObject()->ActiveSelf(); });
  EXPECT_NEAR(second, 25, 1) << "the first object's pause runs in full";
  EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Game)
      << "completion waits for the last spawn";
  const int win = StepUntil([&] { return manager->CurrentGameplayState() == GameplayState::Win; });
  EXPECT_NEAR(win, 26, 1) << "and for its pause, then the next frame's check";
  EXPECT_EQ(manager->CurrentGameLevel(), nullptr) << "the win clears the level";

  // The coins are added after the win but before the result is settled, so a wrongly paid bonus
  // would show as a balance other than 7.
  manager->AddCoin(7);
  // The level number, the stored values and the result panel follow the win by about a second.
  world.StepSeconds(1.05);
  EXPECT_EQ(manager->Level(), 1);
  EXPECT_EQ(manager->Coins(), 7) << "no boss battle: no bonus";
  EXPECT_EQ(world.Store().LoadInt("VS_Level", 0), 1) << "a won level is stored at once";
  EXPECT_EQ(world.Store().LoadInt("VS_Coins", 0), 7);
  EXPECT_EQ(ui->currentStatus, vs::GameplayStatus::LevelCompleted);
  EXPECT_EQ(Time::TimeScale(), 0);
}

// With no objects, the number destroyed equals the number placed from the start, 0 = 0, and this
// must not count as a win. Three seconds is well past the first spawn time.
TEST_F(GameplayWorld, LevelWithoutObjectsNeverCompletes) {
  InstallLevels({vs::Level{}});
  StartManager();
  settings->ButtonStartGame();
  world.StepSeconds(3);
  EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Game);
}

// One player level with the wall values it should produce. Up to player level 3 these are the
// authored 5 x 2 = 10 hit points and 4 x 3 = 12 coins. At 4 the player level is added to each base
// before the factor: (5 + 4) x 2 = 18 and (4 + 4) x 3 = 24.
struct DifficultyCase {
  int playerLevel;
  int heals;     // defaultHeals 5, factorHeals 2
  int maxCoins;  // maxCoins 4, factorCoins 3
};
// GoogleTest finds this function by argument-dependent lookup and uses it to describe the
// parameter in its output, where it would otherwise print raw bytes.
void PrintTo(const DifficultyCase& c, std::ostream* os) { *os << "player level " << c.playerLevel; }

class Difficulty : public GameplayWorld, public ::testing::WithParamInterface<DifficultyCase> {};

// Three authored levels, each with one wall and increaseDifficulty set.
// Past them hit points and coin limit grow by a fortieth a level past the last authored one:
// 5 and 4 stay as they are at level 4 and double at level 43 (before the factors).
TEST_P(Difficulty, PlayerLevelIsAddedOnlyOnceTheAuthoredLevelsAreUsedUp) {
  // All three levels are identical because the choice is random once they are used up; the
  // expected numbers hold whichever one comes up.
  std::vector<vs::Level> levels(3);
  for (auto& l : levels) {
    l.factorHeals = 2;
    l.factorCoins = 3;
    l.increaseDifficulty = true;
    l.LevelObjects = {
        Object("GT.Wall", vs::LevelObject::TypeObject::Enemy, 1, VSColor::Yellow, 0.4f)};
  }
  InstallLevels(levels);
  world.Store().SaveInt("VS_Level", GetParam().playerLevel);
  StartManager();
  settings->ButtonStartGame();
  world.Step(3);
  vs::Level* current = manager->CurrentGameLevel();
  ASSERT_NE(current, nullptr);
  // Only an authored index fixes which entry is played, so the pointer is compared for those
  // player levels alone.
  if (GetParam().playerLevel < 3) {
    EXPECT_EQ(current, &dataBase->levels[static_cast<std::size_t>(GetParam().playerLevel)]);
  }
  // The wall spawns one second into the game and receives its values by then, so they are read
  // just after that.
  world.StepSeconds(1.05);
  auto* wall = current->LevelObjects[0].CurrentObject()->GetComponent<vs::Wall>();
  EXPECT_EQ(wall->Heals(), GetParam().heals);
  EXPECT_EQ(wall->maxCoins, GetParam().maxCoins);
  EXPECT_EQ(wall->Color(), VSColor::Yellow);
  EXPECT_EQ(wall->textHeals->text, std::to_string(GetParam().heals));
  EXPECT_NEAR(wall->GetTransform().Position().x, kLaneX[1], 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Levels, Difficulty,
                         ::testing::Values(DifficultyCase{0, 10, 12}, DifficultyCase{3, 10, 12},
                                           DifficultyCase{4, 10, 12}, DifficultyCase{43, 20, 24}));

TEST(VSLevelConstructPick, AuthoredInOrderThenRandomAndNoneIsAnError) {
  testing_support::TestWorld world;
  EmptyResources resources(world.DataDir() / "resources");
  world.OpenEmptyScene();
  auto db = std::make_shared<vs::LevelDataBase>();
  db->levels.resize(3);
  engine::Resources::Put<vs::LevelDataBase>("DataBase", db);
  vs::VSLevelConstruct::InstantiateSingleton(true);
  auto* construct = vs::VSLevelConstruct::Instance();
  // The returned pointers lead into the database's own vector, not to copies, so changing that
  // vector's size would invalidate a level in use.
  EXPECT_EQ(construct->InitLevel(0), db->levels.data());
  EXPECT_EQ(construct->InitLevel(2), &db->levels[2]);
  bool seen[3] = {false, false, false};
  // Subtracting the start of the vector turns the pointer into an index. With an even choice among
  // three levels, the chance that 60 draws miss one of them is below one in a billion.
  for (int i = 0; i < 60; ++i) {
    vs::Level* l = construct->InitLevel(3 + i);
    seen[l - db->levels.data()] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "past the authored levels every level can come up";

  // Both lists are emptied so that no level is left to choose, which must throw and not return a
  // null pointer.
  db->levels.clear();
  construct->levelObjects.clear();
  EXPECT_THROW(construct->InitLevel(0), std::out_of_range);
}

// No level can be built without the database: the game stops with the reason rather than
// show a level that never comes.
TEST_F(GameplayWorld, AMissingDataBaseStopsTheGameWithTheReason) {
  vs::VSLevelConstruct::InstantiateSingleton(true);
  StartManager();
  settings->ButtonStartGame();
  world.Step(15);
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Error, "Отсутствует база данных игровых уровней!!!"));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error,
                                            "The game cannot go on: Settings asset \"DataBase\""));
  EXPECT_TRUE(world.Engine().QuitRequested());
}

TEST_F(GameplayWorld, WallReachingATankLosesTheLevel) {
  vs::Level level;
  level.LevelObjects = {
      Object("GT.Wall", vs::LevelObject::TypeObject::Enemy, 0, VSColor::Blue, 0.4f),
      Object("GT.Wall", vs::LevelObject::TypeObject::Enemy, 1, VSColor::Blue, 5)};
  InstallLevels({level});
  StartManager();
  settings->ButtonStartGame();
  // The first wall appears one second into the game, so it is active by now and can be moved.
  world.StepSeconds(1.1);
  vs::Level* current = manager->CurrentGameLevel();
  ASSERT_NE(current, nullptr);
  engine::SceneObject* wall = current->LevelObjects[0].CurrentObject();
  ASSERT_TRUE(wall->ActiveSelf());
  // Placing the wall by hand skips its run from the portal. The tank's box reaches z = 1 and the
  // wall's is 0.25 deep on each side of 1.6, which leaves a gap of 0.35 for it to close by itself.
  wall->GetTransform().SetPosition({kLaneX[0], 0, 1.6f});  // almost at the tank
  // Coins picked up just before the loss show that the balance is both stored and kept.
  manager->AddCoin(3);
  world.StepSeconds(1.0);
  EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Lose);
  EXPECT_EQ(manager->CurrentGameLevel(), nullptr);
  EXPECT_EQ(world.Store().LoadInt("VS_Coins", 0), 3) << "a lost level's coins are stored at once";
  // The loss itself clears the level at once, while the panel and the stopped clock come about a
  // second later.
  world.StepSeconds(1.1);
  EXPECT_EQ(ui->currentStatus, vs::GameplayStatus::LevelLose);
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(manager->Coins(), 3) << "a lost level keeps what was picked up";
  // Losing is a normal course of play and must not leave an error in the log.
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);

  // From the lose panel back to the lobby: no level, nothing spawns any more.
  settings->ButtonGoToLobby();
  // Returning to the lobby has to restore the time scale that the lose panel set to 0, or the next
  // game would stand still.
  world.Step(2);
  EXPECT_EQ(manager->CurrentGameplayState(), GameplayState::Lobby);
  EXPECT_EQ(Time::TimeScale(), 1);
}

}  // namespace
}  // namespace gameplay_test
