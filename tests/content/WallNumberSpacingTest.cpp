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

}  // namespace
}  // namespace content_test
