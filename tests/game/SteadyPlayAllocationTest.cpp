// A level in steady play allocates nothing a frame: walls and pick-ups coming down their lanes,
// every shot of the three tanks in flight, walls taking hits (their labels and hit effects), the
// physics, animators, tweens, routines, the UI walk and the sound running; and the same with a
// finger pressing, dragging and swiping through the pointer bindings, the gestures and the UI's
// hit tests. Counted by the test binary's allocator on the main thread, not timed.
#include <gtest/gtest.h>

#include <functional>

#include "content/game/GameLook.hpp"
#include "content/game/GameScene.hpp"
#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Screen.hpp"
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

  // A few rounds of warming up, then 60 frames that must not allocate; `eachFrame` runs before
  // every frame (its number from the first), `counting` as the count starts.
  void ExpectASteadyStretchAllocatesNothing(const std::function<void(int)>& eachFrame = {},
                                            const std::function<void()>& counting = {});

  static constexpr int kSteadyWallHeals = 1000000;
  vs::ZRGameManager* manager = nullptr;
  vs::Level* level = nullptr;
};

TEST_F(SteadyLevel, AllocatesNothingAFrame) { ExpectASteadyStretchAllocatesNothing(); }

// A finger on the field as a player plays, every 40 frames: a press held and dragged a little
// on a tank (the gestures and the UI's hit test at each step), then a swipe across the tanks.
TEST_F(SteadyLevel, AllocatesNothingAFrameWithAFingerPlaying) {
  auto* input = InputSystem::Current();
  ASSERT_NE(input, nullptr);
  int touches = 0;
  input->pointerEvent += [&touches](const PointerEvent&) { ++touches; };
  using Kind = PointerEvent::Kind;
  auto finger = [input](int frame) {
    const float x = Screen::kWidth * 0.5f, y = Screen::kHeight * 0.2f;
    switch (frame % 40) {
      case 0:
        input->InjectTouch(Kind::Down, 1, {x, y});
        break;
      case 3:
        input->InjectTouch(Kind::Move, 1, {x + 3, y});
        break;
      case 12:
        input->InjectTouch(Kind::Up, 1, {x + 3, y});
        break;
      case 20:
        input->InjectTouch(Kind::Down, 1, {x - 90, y + 200});
        break;
      case 21:
        input->InjectTouch(Kind::Move, 1, {x - 30, y + 200});
        break;
      case 22:
        input->InjectTouch(Kind::Move, 1, {x + 30, y + 200});
        break;
      case 23:
        input->InjectTouch(Kind::Up, 1, {x + 90, y + 200});
        break;
      default:
        break;
    }
  };
  ExpectASteadyStretchAllocatesNothing(finger, [&touches] { touches = 0; });
  EXPECT_GE(touches, 7) << "the finger's presses, drags and swipe in the counted stretch";
}

void SteadyLevel::ExpectASteadyStretchAllocatesNothing(const std::function<void(int)>& eachFrame,
                                                       const std::function<void()>& counting) {
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Game);
  int frames = 0;
  auto step = [&] {
    if (eachFrame) eachFrame(frames);
    ++frames;
    Step();
  };
  // Buffers and kept objects grow to what the level needs: a few rounds of the same play, longer
  // than a hit's effect lasts.
  for (int round = 0; round < 4; ++round) {
    PlaceEverything();
    for (int i = 0; i < 60; ++i) step();
  }
  PlaceEverything();
  step();
  step();
  const long long healsBefore = WallHeals();
  if (counting) counting();
  testing_support::CountedAllocations counted;
  for (int frame = 0; frame < 60; ++frame) {
    const auto before = counted.Count();
    step();
    EXPECT_EQ(counted.Count() - before, 0u) << "frame " << frame << " of the steady stretch";
  }
  EXPECT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Game);
  EXPECT_NE(WallHeals(), healsBefore) << "no shot hit a wall in the counted stretch";
}

}  // namespace
}  // namespace steady_play_test
