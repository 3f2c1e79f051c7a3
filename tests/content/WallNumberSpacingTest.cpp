// Walls close behind each other in a lane keep their hit-point numbers apart on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "content/GameSceneFixture.hpp"
#include "engine/ui/WorldText.hpp"
#include "game/gameplay/Level.hpp"
#include "game/walls/Wall.hpp"

namespace content_test {
namespace {

using namespace engine;

class WallNumbers : public GameSceneWorld {
 protected:
  // The number's span on the screen, bottom to top.
  static std::pair<float, float> Span(const vs::Wall& wall) {
    const ui::WorldText& number = *wall.textHeals;
    const Camera& camera = *Camera::Main();
    const Vec3 at = number.ScreenPosition(camera);
    const float focal = static_cast<float>(camera.PixelHeight()) * 0.5f /
                        std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
    const float line = number.characterSize * focal / at.z;
    return {at.y - line * 0.5f, at.y + line * 0.5f};
  }
};

TEST_F(WallNumbers, ANumberBehindAnotherIsLiftedClearOfItAndComesBackDownAfter) {
  OpenGame();
  Click("StartButton");
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  vs::Level& level = *Manager().CurrentGameLevel();
  ASSERT_TRUE(StepUntil([&] {
    SceneObject* second = level.LevelObjects.at(1).CurrentObject();
    return second && second->ActiveSelf();
  }));
  vs::Wall& front = *level.LevelObjects.at(0).CurrentObject()->GetComponent<vs::Wall>();
  vs::Wall& back = *level.LevelObjects.at(1).CurrentObject()->GetComponent<vs::Wall>();
  const float rest = back.textHeals->offset.y;
  // The second wall right behind the first, in its lane.
  level.LevelObjects.at(1).IdRoad = level.LevelObjects.at(0).IdRoad;
  back.GetTransform().SetPosition(front.GetTransform().Position() + Vec3{0, 0, 0.8f});
  world.Step();
  EXPECT_GT(Span(back).first, Span(front).second) << "the number behind sits above the front one";
  EXPECT_GT(back.textHeals->offset.y, rest);
  Shot("wall-numbers-stacked");

  back.GetTransform().SetPosition(front.GetTransform().Position() + Vec3{0, 0, 12});
  world.Step();
  EXPECT_FLOAT_EQ(back.textHeals->offset.y, rest) << "clear of it, the number is back in place";
}

TEST_F(WallNumbers, AnEntryThatTakesAnotherWallHasThatWallsNumberSpaced) {
  OpenGame();
  Click("StartButton");
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  vs::Level& level = *Manager().CurrentGameLevel();
  // A third wall on the track, besides the first two entries'.
  std::size_t third = 0;
  ASSERT_TRUE(StepUntil([&] {
    for (std::size_t i = 2; i < level.LevelObjects.size(); ++i) {
      SceneObject* o = level.LevelObjects[i].CurrentObject();
      if (o && o->ActiveInHierarchy() && o->GetComponent<vs::Wall>() &&
          level.LevelObjects[i].Type == vs::LevelObject::TypeObject::Enemy) {
        third = i;
        return level.LevelObjects.at(1).CurrentObject() &&
               level.LevelObjects.at(1).CurrentObject()->ActiveInHierarchy();
      }
    }
    return false;
  }));
  vs::LevelObject& entry = level.LevelObjects.at(1);
  entry.IdRoad = level.LevelObjects.at(0).IdRoad;
  vs::Wall& front = *level.LevelObjects.at(0).CurrentObject()->GetComponent<vs::Wall>();
  vs::Wall& before = *entry.CurrentObject()->GetComponent<vs::Wall>();
  vs::Wall& taken = *level.LevelObjects.at(third).CurrentObject()->GetComponent<vs::Wall>();
  const float rest = before.textHeals->offset.y;
  before.GetTransform().SetPosition(front.GetTransform().Position() + Vec3{0, 0, 0.8f});
  world.Step();
  ASSERT_GT(before.textHeals->offset.y, rest) << "the entry's first wall is spaced";

  // The entry now holds the third wall, right behind the front one; its old wall is far back.
  level.LevelObjects.at(third).SetCurrentObject(nullptr);
  entry.SetCurrentObject(&taken.Owner());
  before.GetTransform().SetPosition(front.GetTransform().Position() + Vec3{0, 0, 12});
  taken.GetTransform().SetPosition(front.GetTransform().Position() + Vec3{0, 0, 0.8f});
  world.Step();
  EXPECT_GT(Span(taken).first, Span(front).second) << "the wall the entry holds now is lifted";
}

}  // namespace
}  // namespace content_test
