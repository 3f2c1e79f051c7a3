/*
 * Checks the game's generated music: first the samples of each piece, then the source that plays
 * them in a scene. Pieces come unloaded, so their data can be read only between LoadAudioData()
 * and UnloadAudioData().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/game/GameMusic.hpp"
#include "engine/audio/AudioSource.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {

TEST(GameMusicTest, PiecesAreMadeOnlyWhenLoadedAndAreWholeAudibleAndClean) {
  const auto pieces = content::game::MakeGameMusic();
  // This has to stop the test on failure, because the next line indexes the first two pieces.
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_NE(pieces[0]->Name(), pieces[1]->Name());
  for (const auto& clip : pieces) {
    SCOPED_TRACE(clip->Name());
    EXPECT_FALSE(clip->Loaded());
    EXPECT_GE(clip->Length(), 20.0f);
    EXPECT_LE(clip->Length(), 40.0f);
    ASSERT_TRUE(clip->LoadAudioData());
    const auto& data = *clip->Data();
    ASSERT_EQ(data.size(), static_cast<std::size_t>(clip->Samples() * clip->Channels()));
    double energy = 0;
    float peak = 0;
    // Tracked apart from the peak because std::max(peak, NaN) returns peak, which would hide a NaN
    // sample.
    bool finite = true;
    for (float v : data) {
      finite = finite && std::isfinite(v);
      energy += static_cast<double>(v) * v;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_TRUE(finite);
    EXPECT_LE(peak, 1.0f);
    // The root mean square weighs the whole length: a level of 0.5 for only 1% of the piece gives
    // just 0.05 and fails.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(data.size())),
              0.05);  // music all along, not a blip
    // Quiet at both ends, so the cut to the next piece does not click.
    EXPECT_LT(std::fabs(data.front()), 1e-3f);
    EXPECT_LT(std::fabs(data.back()), 1e-3f);
    clip->UnloadAudioData();
    EXPECT_FALSE(clip->Loaded());
  }
}

TEST(GameMusicTest, AddGameMusicStartsAPieceOnItsOwnSource) {
  testing_support::TestWorld world;
  Scene& scene = world.OpenEmptyScene();
  AudioSource* source = content::game::AddGameMusic(scene);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Owner().Name(), "Music");
  world.StepSeconds(1);
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_NE(source->Clip(), nullptr);
  EXPECT_TRUE(source->Clip()->Loaded());
  // Switched off and on again by the music setting, it plays again.
  source->SetEnabled(false);
  // A frame has to run while the source is off, so that the switch is seen before it is undone.
  world.Step();
  source->SetEnabled(true);
  world.Step();
  EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
