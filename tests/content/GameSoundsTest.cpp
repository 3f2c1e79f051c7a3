#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/game/GameSounds.hpp"
#include "engine/SceneObject.hpp"
#include "engine/audio/AudioClip.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "support/TestWorld.hpp"

namespace content_test {
namespace {

// The sounds are made on first play, so their lengths are set ahead: every recipe must make
// exactly that many samples, or the sound fails to load and is never heard.
TEST(GameSoundsTest, EverySoundMakesTheLengthItClaimsNormalised) {
  testing_support::TestWorld world;
  world.OpenEmptyScene();
  auto* sounds = engine::CreateObject("Sounds").AddComponent<vs::VSSoundManager>();
  content::game::FillSounds(*sounds);
  const std::vector<const vs::VSSoundManager::ClipList*> lists = {
      &sounds->tankShootingClips, &sounds->boxesBeingHitClips, &sounds->boxesBeingHealedClips,
      &sounds->swipeSounds,       &sounds->giveCoinSounds,     &sounds->levelUpClips,
      &sounds->failUpClips,       &sounds->kickSound,          &sounds->hitEffectSound};
  int clips = 0;
  for (const auto* list : lists) {
    ASSERT_FALSE(list->empty());
    for (const auto& clip : *list) {
      ++clips;
      ASSERT_TRUE(clip);
      if (clip->Loaded()) continue;  // played by an earlier test of this process
      ASSERT_TRUE(clip->LoadAudioData()) << clip->Name();
      ASSERT_GT(clip->Samples(), 0) << clip->Name();
      float peak = 0;
      for (float v : *clip->Data()) peak = std::max(peak, std::abs(v));
      EXPECT_GT(peak, 0.5f) << clip->Name() << " is normalised";
      EXPECT_LE(peak, 1.0f) << clip->Name();
    }
  }
  EXPECT_EQ(clips, 14);
}

}  // namespace
}  // namespace content_test
