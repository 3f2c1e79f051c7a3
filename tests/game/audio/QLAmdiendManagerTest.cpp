#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/audio/QLAmdiendManager.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using vs::QLAmdiendManager;

namespace {

AudioClipPtr Silence(const std::string& name, float seconds) {
  return AudioClip::FromSamples(
      name, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.0f), 1, 44100);
}

// A music player on its own source over clips of the given lengths, named "0", "1", ...
// 50 frames a second, so one fade step of 0.2 s is ten frames.
struct Player {
  explicit Player(std::vector<float> lengths, std::uint64_t seed = 1) : world(0.02, seed) {
    Scene& scene = world.OpenEmptyScene();
    scene.CreateObject("Ears").AddComponent<AudioListener>();
    SceneObject& o = scene.CreateObject("Music");
    source = o.AddComponent<AudioSource>();
    player = o.AddComponent<QLAmdiendManager>();
    for (std::size_t i = 0; i < lengths.size(); ++i)
      player->clips.push_back(Silence(std::to_string(i), lengths[i]));
  }
  std::string Playing() const { return source->Clip() ? source->Clip()->Name() : ""; }
  // The names of the pieces put on the source, one entry per change, over `seconds`.
  std::vector<std::string> PiecesOver(double seconds) {
    std::vector<std::string> seen;
    for (int f = 0; f < static_cast<int>(seconds * 50); ++f) {
      world.Step();
      if (!Playing().empty() && (seen.empty() || seen.back() != Playing()))
        seen.push_back(Playing());
    }
    return seen;
  }
  int Changes() {
    auto texts = world.LogCapture().Texts(LogLevel::Info);
    return static_cast<int>(std::count(texts.begin(), texts.end(), "Load next clip"));
  }

  TestWorld world;
  AudioSource* source = nullptr;
  QLAmdiendManager* player = nullptr;
};

TEST(QLAmdiendManagerTest, FirstPieceIsNeverTheFirstClip) {
  // 25 players, each drawing from a generator of its own seeded from a different run seed: a
  // first draw that could land on clip 0 would show in about every third of them.
  Player p({40, 40, 40});
  std::vector<QLAmdiendManager*> players{p.player};
  for (int i = 0; i < 24; ++i) {
    Random::Seed(100u + static_cast<std::uint64_t>(i));
    SceneObject& o = p.world.Engine().ActiveScene()->CreateObject("More music");
    o.AddComponent<AudioSource>();
    auto* more = o.AddComponent<QLAmdiendManager>();
    more->clips = p.player->clips;
    players.push_back(more);
  }
  p.world.Step();
  for (auto* player : players) {
    EXPECT_NE(player->NumberCurrentClip(), 0);
    ASSERT_NE(player->CurrentClip(), nullptr);
    EXPECT_NE(player->CurrentClip()->Name(), "0");
  }
  EXPECT_TRUE(p.source->IsPlaying());
}

// The pieces it picks come from its own generator: the game's shared sequence is the same
// whether music plays, how often it changes, or whether it is switched off.
TEST(QLAmdiendManagerTest, PicksNeverMoveTheSharedSequence) {
  Player p({2, 2, 2}, 7);
  p.PiecesOver(30);
  ASSERT_GE(p.Changes(), 5);
  const std::uint64_t next = Random::Next();
  Random::Seed(7);
  EXPECT_EQ(next, Random::Next());
}

TEST(QLAmdiendManagerTest, TwoPiecesAlternateStrictlyAndEachChangeStartsOnce) {
  // 4 s pieces: each change starts 1 s into a piece.
  Player p({4, 4});
  const auto seen = p.PiecesOver(60);
  ASSERT_GE(seen.size(), 8u);
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_EQ(seen[i], i % 2 == 0 ? "1" : "0") << "change " << i;
  // One log line per change after the first piece, plus one for a change still fading out.
  const bool fadingOut = p.player->CurrentClip() == nullptr;
  EXPECT_EQ(p.Changes(), static_cast<int>(seen.size()) - 1 + (fadingOut ? 1 : 0));
}

TEST(QLAmdiendManagerTest, PieceShorterThanTheLeadInChangesOnItsFirstFrame) {
  Player p({2.5f, 2.5f});
  p.world.Step();
  EXPECT_EQ(p.Changes(), 1);
  EXPECT_EQ(p.player->CurrentClip(), nullptr);  // the change is under way
  p.world.Step(5);
  EXPECT_EQ(p.Changes(), 1);
}

TEST(QLAmdiendManagerTest, FadeOutMeetsItsCounterHalfwayAndFadeInTakes31Steps) {
  // A 12 s piece changes 9 s in; its fade-in has long finished by then.
  Player p({12, 12});
  std::vector<float> volumes;
  auto record = [&](int frames) {
    for (int f = 0; f < frames; ++f) {
      p.world.Step();
      if (volumes.empty() || volumes.back() != p.source->Volume())
        volumes.push_back(p.source->Volume());
    }
  };
  record(8 * 50);
  ASSERT_EQ(volumes.size(), 31u);  // 0.01, 0.02, ... one step of 0.01 each
  EXPECT_NEAR(volumes.back(), 0.31f, 1e-4f);
  EXPECT_NEAR(volumes.front(), 0.01f, 1e-6f);

  p.source->SetVolume(0.3f);
  volumes = {0.3f};
  record(2 * 50);
  ASSERT_GE(volumes.size(), 5u);
  EXPECT_NEAR(volumes[1], 0.25f, 1e-5f);
  EXPECT_NEAR(volumes[2], 0.2f, 1e-5f);
  EXPECT_NEAR(volumes[3], 0.15f, 1e-5f);
  EXPECT_NEAR(volumes[4], 0.01f, 1e-5f);  // the next piece's first step up
  EXPECT_EQ(p.Playing(), "0");
}

TEST(QLAmdiendManagerTest, SourceSwitchedOffBeforeTheFirstChangeStaysSilentForGood) {
  Player p({4, 4});
  p.source->SetEnabled(false);
  p.world.Step();
  p.source->SetEnabled(true);
  p.world.StepSeconds(20);
  EXPECT_EQ(p.source->Clip(), nullptr);
  EXPECT_FALSE(p.source->IsPlaying());
  EXPECT_EQ(p.Changes(), 0);
}

TEST(QLAmdiendManagerTest, ShortPlaylists) {
  {
    SCOPED_TRACE("one piece is played again and again");
    Player p({4});
    const auto seen = p.PiecesOver(30);
    EXPECT_EQ(seen, std::vector<std::string>{"0"});
    EXPECT_GE(p.Changes(), 3);
    EXPECT_TRUE(p.source->IsPlaying());
    EXPECT_EQ(p.world.LogCapture().Count(LogLevel::Error), 0);
  }
  {
    SCOPED_TRACE("no pieces: silence and one warning");
    Player p({});
    p.world.StepSeconds(10);
    EXPECT_FALSE(p.source->IsPlaying());
    EXPECT_EQ(p.world.LogCapture().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(p.world.LogCapture().ContainsAt(LogLevel::Warning, "no music clips"));
  }
}

TEST(QLAmdiendManagerTest, SpectrumShowsThePieceNowPlaying) {
  // A sine sitting on bin 8 of 64: 8 x 44100 / 128 Hz.
  Player p({});
  std::vector<float> sine(std::size_t{44100} * 10);
  for (std::size_t i = 0; i < sine.size(); ++i)
    sine[i] = std::sin(2.0f * std::numbers::pi_v<float> * (8.0f * 44100 / 128) *
                       static_cast<float>(i) / 44100);
  p.player->clips = {AudioClip::FromSamples("sine", sine, 1, 44100),
                     AudioClip::FromSamples("sine2", sine, 1, 44100)};
  p.world.StepSeconds(2);
  p.player->GetSpectrum();
  const auto& s = p.player->Samples();
  EXPECT_EQ(std::max_element(s.begin(), s.end()) - s.begin(), 8);
  EXPECT_GT(s[8], 0.0f);
}

}  // namespace
