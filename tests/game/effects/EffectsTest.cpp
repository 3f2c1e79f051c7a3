// The water's scrolling texture and the self-switching effect objects.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Time.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "game/effects/ImitationWater.hpp"
#include "game/effects/VSParticle.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {

// Steps an empty scene and compares what the effect components did with values worked out from the
// engine's own time. One test follows a water texture's offset, one counts the errors logged when
// there is no renderer, and one runs an effect object through two lives to show that its timer
// starts from zero each time.
class EffectsTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
  void SetUp() override { world.OpenEmptyScene(); }
};

TEST_F(EffectsTest, WaterScrollsItsOwnMaterialBySpeedTimesSmoothedFrameTime) {
  auto shared = std::make_shared<Material>();
  SceneObject& water = CreatePrimitive(PrimitiveType::Plane, "Water", nullptr, shared);
  auto* imitation = water.AddComponent<vs::ImitationWater>();
  imitation->speed = 0.6f;
  SceneObject& still = CreatePrimitive(PrimitiveType::Plane, "Still", nullptr, shared);
  still.AddComponent<vs::ImitationWater>()->isImitation = false;

  world.Step();  // the first frame finds the renderer and moves once
  const float afterOne = water.GetComponent<MeshRenderer>()->InstanceMaterial().mainTextureOffset.y;
  EXPECT_NEAR(afterOne, 0.6f * Time::SmoothDeltaTime(), 1e-5f);
  float expected = afterOne;
  for (int i = 0; i < 20; ++i) {
    world.Step();
    // Read after each step, because the smoothed time can differ from frame to frame. The sum
    // covers 21 frames, so its tolerance is looser to allow for rounding.
    expected += 0.6f * Time::SmoothDeltaTime();
  }
  const Material& own = water.GetComponent<MeshRenderer>()->InstanceMaterial();
  EXPECT_NEAR(own.mainTextureOffset.y, expected, 1e-4f);
  EXPECT_EQ(own.mainTextureOffset.x, 0);
  // The shared look, and the surface that does not imitate water, stay still.
  EXPECT_EQ(shared->mainTextureOffset.y, 0);
  // The same pointer: this surface still draws with the shared material and not with a copy.
  EXPECT_EQ(still.GetComponent<MeshRenderer>()->SharedMaterial(), shared);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

TEST_F(EffectsTest, WaterWithoutARendererLogsItsErrorEveryFrame) {
  CreateObject("River").AddComponent<vs::ImitationWater>();
  CreateObject("Pond").AddComponent<vs::ImitationWater>()->isImitation = false;
  world.Step(3);
  const auto errors = world.LogCapture().Texts(LogLevel::Error);
  // Three frames with one message each from River; Pond has its imitation switched off and adds
  // none.
  ASSERT_EQ(errors.size(), 3u);
  for (const auto& e : errors)
    EXPECT_EQ(e, "<color=red>[River] Renderer component dont find game object</color>");
}

TEST_F(EffectsTest, AParticleSwitchesItselfOffAfterItsLifeAndLivesItFullyAgainWhenReused) {
  SceneObject& spark = CreateObject("Spark");
  auto* particle = spark.AddComponent<vs::VSParticle>();
  particle->TimeLife = 0.5f;
  for (int life = 0; life < 2; ++life) {
    SCOPED_TRACE(life);
    // 0.45 plus 0.1 seconds crosses the 0.5 second life. Had the first life's time been kept, the
    // second would end before its 0.45 seconds were up.
    world.StepSeconds(0.45);
    EXPECT_TRUE(spark.ActiveSelf());
    world.StepSeconds(0.1);
    EXPECT_FALSE(spark.ActiveSelf());
    EXPECT_EQ(particle->currentTime, 0);
    world.StepSeconds(1);  // parked: nothing counts while it is off
    EXPECT_EQ(particle->currentTime, 0);
    spark.SetActive(true);
  }
}

}  // namespace
