// The small pieces around the UI: the toggle, the rising score text, the camera poses and the
// sound manager's shared source.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Sprite.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/camera/VSCameraState.hpp"
#include "game/ui/VSScoreText.hpp"
#include "game/ui/VSUIToggle.hpp"
#include "support/TestWorld.hpp"

using testing_support::TestWorld;

namespace {

// Listeners hear each call, not each change: setting true twice raises true twice, and the two
// clicks then add false and true.
TEST(VSUIToggleTest, EverySetShowsItsIconAndRaisesEvenWithoutAChange) {
  TestWorld world;
  world.OpenEmptyScene();
  auto* toggle = engine::CreateObject("Toggle").AddComponent<vs::VSUIToggle>();
  toggle->thisIcons = toggle->Owner().AddComponent<engine::ui::Image>();
  // Two empty sprites are enough, because the checks compare pointers and not pictures.
  toggle->imageOnToggle = std::make_shared<engine::ui::Sprite>();
  toggle->imageOffToggle = std::make_shared<engine::ui::Sprite>();
  std::vector<bool> raised;
  toggle->OnValueChanged += [&](bool v) { raised.push_back(v); };

  toggle->SetCurrentState(true);
  toggle->SetCurrentState(true);
  EXPECT_EQ(toggle->thisIcons->sprite, toggle->imageOnToggle);
  toggle->Click();
  EXPECT_FALSE(toggle->CurrentState());
  EXPECT_EQ(toggle->thisIcons->sprite, toggle->imageOffToggle);
  toggle->Click();
  EXPECT_EQ(raised, (std::vector<bool>{true, true, false, true}));
}

TEST(VSScoreTextTest, RisesAlongItsOwnUpAxisAndGoesAfterItsLifetime) {
  TestWorld world{0.02};
  world.OpenEmptyScene();
  engine::SceneObject& label = engine::CreateObject("+5");
  label.GetTransform().SetRotation(engine::Quat::Euler(0, 0, 90));  // its up points along -x
  auto* text = label.AddComponent<vs::VSScoreText>();
  text->speed = 2;
  text->timeLife = 1;
  engine::Ref<engine::SceneObject> ref = &label;

  world.StepSeconds(0.5);
  const engine::Vec3 p = label.GetTransform().Position();
  // Half a second at speed 2 covers 1 unit. The label's up axis points along -x after the turn, so
  // x goes to -1 and y stays at 0.
  EXPECT_NEAR(p.x, -1.0f, 0.05f);
  EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  // This brings the total to 1.1 seconds, just past the lifetime of 1. The object itself is
  // destroyed, which empties the Ref.
  world.StepSeconds(0.6);
  EXPECT_FALSE(ref);
}

TEST(VSCameraStateTest, TurnsTowardsThePoseItWasGivenAndKeepsItsPlace) {
  TestWorld world;
  world.OpenEmptyScene();
  engine::SceneObject& rig = engine::CreateObject("Rig");
  rig.GetTransform().SetPosition({0, 8, -6});
  auto* camera = rig.AddComponent<vs::VSCameraState>();
  camera->posMenu = &engine::CreateObject("menu");
  camera->posGame = &engine::CreateObject("game");
  camera->posMenu->GetTransform().SetRotation(engine::Quat::Euler(10, 0, 0));
  camera->posGame->GetTransform().SetRotation(engine::Quat::Euler(50, 0, 0));
  // The pose gets a position unlike the rig's, so a camera that copied more than the rotation
  // would fail the last check.
  camera->posGame->GetTransform().SetPosition({5, 5, 5});

  world.Step(5);
  EXPECT_EQ(rig.GetTransform().Rotation(), engine::Quat::Identity()) << "no pose: no movement";

  // False selects posGame and true selects posMenu. The rig starts 50 degrees away from the game
  // pose, so an angle between 1 and 49 after ten frames means it has set off but not arrived.
  camera->SetCurrent(false);
  world.Step(10);
  const float partWay = engine::Quat::Angle(rig.GetTransform().Rotation(),
                                            camera->posGame->GetTransform().Rotation());
  EXPECT_GT(partWay, 1.0f);
  EXPECT_LT(partWay, 49.0f);
  // Retargeting mid-way simply turns towards the other pose.
  camera->SetCurrent(true);
  world.StepSeconds(5);
  // Half a degree of tolerance instead of equality, since a gradual turn may come close to the
  // pose without matching it exactly.
  EXPECT_LT(engine::Quat::Angle(rig.GetTransform().Rotation(),
                                camera->posMenu->GetTransform().Rotation()),
            0.5f);
  EXPECT_EQ(rig.GetTransform().Position(), (engine::Vec3{0, 8, -6}));
}

TEST(VSSoundManagerTest, ClipsPlayOnTheSharedSourceAsOneShotsOrAsItsClip) {
  TestWorld world;
  world.OpenEmptyScene();
  auto* sounds = engine::CreateObject("Sounds").AddComponent<vs::VSSoundManager>();
  ASSERT_EQ(vs::VSSoundManager::Instance(), sounds);
  auto clip = [](const char* name) {
    // 4410 mono samples at 44100 per second last 0.1 seconds. The test never steps the world, so a
    // started clip is still playing when IsPlaying is asked.
    return engine::AudioClip::FromSamples(name, std::vector<float>(4410, 0.1f), 1, 44100);
  };
  sounds->levelUpClips = {clip("up1"), clip("up2")};
  sounds->tankShootingClips = {clip("shot")};

  sounds->PlayRandomOneShot(sounds->levelUpClips);  // no source yet: nothing, no crash
  sounds->audioSource = sounds->Owner().AddComponent<engine::AudioSource>();
  sounds->PlayRandomOneShot(sounds->failUpClips);  // empty list: nothing
  EXPECT_FALSE(sounds->audioSource->IsPlaying());

  sounds->PlayRandomOneShot(sounds->levelUpClips);
  EXPECT_TRUE(sounds->audioSource->IsPlaying());
  EXPECT_EQ(sounds->audioSource->Clip(), nullptr) << "a one-shot leaves the source's clip alone";
  // PlayFirst sets the clip on the source itself, so it has to come after the check that a
  // one-shot leaves that clip null.
  sounds->PlayFirst(sounds->tankShootingClips);
  EXPECT_EQ(sounds->audioSource->Clip(), sounds->tankShootingClips.front());
}

}  // namespace
