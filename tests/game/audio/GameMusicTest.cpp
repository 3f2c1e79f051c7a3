#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "content/game/GameMusic.hpp"
#include "engine/audio/AudioSource.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {

// A whole piece as its reader makes it, in stretches of the given lengths taken in turn.
std::vector<float> ReadPiece(AudioClipReader& reader, std::size_t frames,
                             std::initializer_list<std::size_t> stretches) {
  std::vector<float> out(frames);
  for (std::size_t done = 0, k = 0; done < frames; ++k) {
    const std::size_t n = std::min(frames - done, *(stretches.begin() + k % stretches.size()));
    reader.Read(std::span<float>(out).subspan(done, n));
    done += n;
  }
  return out;
}

TEST(GameMusicTest, PiecesAreStreamedWholeAudibleAndClean) {
  const auto pieces = content::game::MakeGameMusic();
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_NE(pieces[0]->Name(), pieces[1]->Name());
  for (const auto& clip : pieces) {
    SCOPED_TRACE(clip->Name());
    EXPECT_TRUE(clip->Streamed());
    EXPECT_GE(clip->Length(), 20.0f);
    EXPECT_LE(clip->Length(), 40.0f);
    ASSERT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(clip->Data(), nullptr) << "a piece is never kept whole";
    auto reader = clip->OpenReader();
    ASSERT_NE(reader, nullptr);
    const auto frames = static_cast<std::size_t>(clip->Samples());
    const std::vector<float> data = ReadPiece(*reader, frames + 100, {frames + 100});
    double energy = 0;
    float peak = 0;
    bool finite = true;
    for (std::size_t i = 0; i < frames; ++i) {
      finite = finite && std::isfinite(data[i]);
      energy += static_cast<double>(data[i]) * data[i];
      peak = std::max(peak, std::fabs(data[i]));
    }
    EXPECT_TRUE(finite);
    EXPECT_NEAR(peak, 0.85f, 1e-4) << "levelled";
    EXPECT_GT(std::sqrt(energy / static_cast<double>(frames)), 0.05);  // music all along
    // Quiet at both ends, so the cut to the next piece does not click; silence past the end.
    EXPECT_LT(std::fabs(data.front()), 1e-3f);
    EXPECT_LT(std::fabs(data[frames - 1]), 1e-3f);
    EXPECT_EQ(*std::max_element(data.begin() + static_cast<std::ptrdiff_t>(frames), data.end()),
              0.0f);

    // Every sample is the same however the stretches fall, and again after a rewind.
    reader->Rewind();
    EXPECT_EQ(ReadPiece(*reader, frames, {1, 31, 1000, 4097, 333}),
              std::vector<float>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(frames)));
    reader->Rewind();
    EXPECT_EQ(ReadPiece(*reader, 5000, {7}), std::vector<float>(data.begin(), data.begin() + 5000));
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
