// A level in steady play allocates nothing a frame: walls and pick-ups coming down their lanes,
// every shot of the three tanks in flight, walls taking hits (their labels and hit effects), the
// physics, animators, tweens, routines, the UI walk and the sound running. Counted by the test
// binary's allocator on the main thread, not timed.
#include <gtest/gtest.h>

#include "content/game/GameLook.hpp"
#include "content/game/GameScene.hpp"
#include "engine/SceneObject.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/VSLevelConstruct.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/tanks/Tower.hpp"
#include "game/tanks/VSFire.hpp"
#include "game/ui/VSGameSettings.hpp"
#include "game/ui/VSUiLoader.hpp"
#include "game/walls/Wall.hpp"
#include "support/AllocationCount.hpp"
#include "support/TestWorld.hpp"

namespace steady_play_test {
namespace {

using namespace engine;

// A level in play with every object placed on the track by hand, far enough up that nothing
// reaches the tanks in the counted stretch; the first shot of each tank flies into its lane's
// walls (which never run out of hit points), the others above them.
class SteadyLevel : public ::testing::Test, public testing_support::TestWorld {
 protected:
  SteadyLevel() {
    Resources::Clear();
    content::RegisterGameTemplates();
    content::RegisterGameScene();
    Store().SaveBool(vs::ZRGameManager::OnBoardKey, true);  // no tutorial holds the level
    Engine().LoadFirstScene(content::kGameSceneName);
    vs::VSGameSettings::InstantiateSingleton(true);
    vs::VSLevelConstruct::InstantiateSingleton(true);
    Step(2);
    vs::VSUiLoader::Initialize();
    Step(2);
    manager = vs::ZRGameManager::Instance();
    manager->Settings()->ButtonStartGame();
    for (int i = 0; i < 120 && manager->CurrentGameplayState() != vs::GameplayState::Game; ++i)
      Step();
    Step(2);
    manager->StopSpawn();
    level = manager->CurrentGameLevel();
  }
  ~SteadyLevel() { Resources::Clear(); }

  void PlaceEverything() {
    const int count = level->DistanceLevel();
    for (int i = 0; i < count; ++i) {
      vs::LevelObject& o = level->LevelObjects[static_cast<std::size_t>(i)];
      SceneObject* instance = o.CurrentObject();
      if (!instance) continue;
      instance->SetActive(true);
      const float z = 12.0f + (content::game::kPortalZ - 12.0f) * static_cast<float>(i) /
                                  static_cast<float>(count);
      instance->GetTransform().SetPositionAndRotation({content::game::kLaneX[o.IdRoad], 0, z},
                                                      Quat::Euler(0, 180, 0));
      if (auto* wall = instance->GetComponent<vs::Wall>()) {
        wall->Init();
        wall->GetTransform().SetLocalScale({1, 1, 1});
        wall->SetHeals(kSteadyWallHeals);
      }
    }
    int lane = 0;
    for (const auto& tank : manager->SpawnTanks()) {
      if (!tank) continue;
      const auto color = tank->targetTower ? tank->targetTower->color : vs::VSColor::Blue;
      int k = 0;
      for (auto& entry : tank->PoolFire.entries) {
        entry.Objects->GetTransform().SetRotation(Quat::Identity());
        const float height = k == 0 ? 1.0f : 3.2f;
        entry.SetPositions({content::game::kLaneX[lane], height, 1.5f + static_cast<float>(k++)});
        if (auto* fire = entry.Objects->GetComponent<vs::VSFire>()) {
          fire->Init(color);
          fire->damage = 1;
        }
      }
      ++lane;
    }
  }

  // What the walls on the track have taken and healed, summed up: moves when a shot lands.
  long long WallHeals() const {
    long long sum = 0;
    for (const auto& o : level->LevelObjects)
      if (SceneObject* instance = o.CurrentObject(); instance && instance->ActiveSelf())
        if (auto* wall = instance->GetComponent<vs::Wall>()) sum += wall->Heals();
    return sum;
  }

  static constexpr int kSteadyWallHeals = 1000000;
  vs::ZRGameManager* manager = nullptr;
  vs::Level* level = nullptr;
};

TEST_F(SteadyLevel, AllocatesNothingAFrame) {
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Game);
  // Buffers and kept objects grow to what the level needs: a few rounds of the same play, longer
  // than a hit's effect lasts.
  for (int round = 0; round < 4; ++round) {
    PlaceEverything();
    Step(60);
  }
  PlaceEverything();
  Step(2);
  const long long healsBefore = WallHeals();
  testing_support::CountedAllocations counted;
  for (int frame = 0; frame < 60; ++frame) {
    const auto before = counted.Count();
    Step();
    EXPECT_EQ(counted.Count() - before, 0u) << "frame " << frame << " of the steady stretch";
  }
  EXPECT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Game);
  EXPECT_NE(WallHeals(), healsBefore) << "no shot hit a wall in the counted stretch";
}

}  // namespace
}  // namespace steady_play_test
