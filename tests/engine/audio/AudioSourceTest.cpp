#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSynth.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "support/AllocationCount.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The frequency of spectrum bin k with 64 bins.
constexpr float BinHz(int k) { return k * 44100.0f / 128.0f; }

// Headless: the silent backend, 60 frames a second.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    auto& o = CreateObject("Speaker");
    listener = o.AddComponent<AudioListener>();
    source = o.AddComponent<AudioSource>();
  }
  void TearDown() override { Time::SetTimeScale(1); }
  static AudioClipPtr Tone(float hz, float seconds, float amplitude = 0.5f) {
    return AudioSynth::ToClip("tone", AudioSynth::Tone(Waveform::Sine, hz, seconds, amplitude));
  }
  static int PeakBin(const std::array<float, 64>& bins) {
    return static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
  }

  TestWorld world;
  AudioListener* listener = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, HeadlessRunsTheSilentBackend) {
  auto* audio = world.Engine().GetSystem<AudioSystem>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->BackendName(), "silent");
  EXPECT_EQ(audio->SourceCount(), 1);
  EXPECT_TRUE(audio->Listening());
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthThenStops) {
  source->SetClip(Tone(440, 0.5f));
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Time(), 0);
  world.Step(15);
  EXPECT_NEAR(source->Time(), 0.25f, 1e-4);
  world.Step(14);
  EXPECT_TRUE(source->IsPlaying());
  world.Step(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Time(), 0);
  EXPECT_NE(source->Clip(), nullptr);  // the clip stays assigned
}

TEST_F(AudioSourceTest, PlayedDuringAFrameStartsCountingFromTheNext) {
  struct Starter : Component {
    AudioSource* s = nullptr;
    void Update() override {
      if (Time::FrameCount() == 3) s->Play();
    }
  };
  source->SetClip(Tone(440, 1));
  CreateObject("Starter").AddComponent<Starter>()->s = source;
  world.Step(3);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->Time(), 0);
  world.Step(6);
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);
}

TEST_F(AudioSourceTest, LoopWrapsPausedHoldsAndGamePauseDoesNotStopSound) {
  source->SetClip(Tone(440, 0.5f));
  source->SetLoop(true);
  source->Play();
  world.Step(36);  // 0.6 s
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);

  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(source->IsPaused());
  world.Step(30);
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);
  source->UnPause();

  Time::SetTimeScale(0);  // the game pauses; sound plays on in real time
  world.Step(6);
  EXPECT_NEAR(source->Time(), 0.2f, 1e-4);

  source->Play();  // from the beginning again
  EXPECT_FLOAT_EQ(source->Time(), 0);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(source->IsPaused());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipWithoutTouchingIt) {
  source->SetClip(Tone(440, 2));
  source->SetLoop(true);
  source->Play();
  world.Step(30);
  source->PlayOneShot(Tone(BinHz(20), 0.2f), 0.5f);
  EXPECT_NEAR(source->Time(), 0.5f, 1e-4);
  world.Step(6);
  EXPECT_NEAR(source->Time(), 0.6f, 1e-4);

  // Only the one-shot plays on this one: it alone keeps the source playing, for its length.
  auto& other = CreateObject("Sfx");
  auto* sfx = other.AddComponent<AudioSource>();
  sfx->PlayOneShot(Tone(880, 0.1f));
  EXPECT_TRUE(sfx->IsPlaying());
  EXPECT_EQ(sfx->Clip(), nullptr);
  EXPECT_FLOAT_EQ(sfx->Time(), 0);
  world.Step(6);
  EXPECT_FALSE(sfx->IsPlaying());

  // Stop ends one-shots too.
  source->PlayOneShot(Tone(880, 1));
  source->SetClip(nullptr);  // a new clip stops the old, one-shots go on
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SpectrumOfChannelZeroFindsTheTone) {
  source->SetClip(Tone(BinHz(8), 1, 0.5f));
  source->SetVolume(0.5f);
  source->Play();
  world.Step(10);
  std::array<float, 64> bins{};
  source->GetSpectrumData(bins, 0, FFTWindow::Blackman);
  EXPECT_EQ(PeakBin(bins), 8);
  EXPECT_NEAR(bins[8], 0.25f, 0.01f);  // amplitude 0.5 at volume 0.5
  EXPECT_LT(bins[30], 0.001f);

  // What the listener heard is the same mix.
  std::array<float, 64> heard{};
  world.Engine().GetSystem<AudioSystem>()->GetOutputSpectrumData(heard, 0, FFTWindow::Blackman);
  EXPECT_EQ(PeakBin(heard), 8);

  // Two voices: the one-shot shows up beside the clip.
  source->PlayOneShot(Tone(BinHz(24), 1, 0.5f), 2.0f);
  world.Step(10);
  source->GetSpectrumData(bins, 0, FFTWindow::Blackman);
  EXPECT_NEAR(bins[8], 0.25f, 0.01f);
  EXPECT_NEAR(bins[24], 0.5f, 0.01f);

  source->Stop();
  world.Step(3);
  source->GetSpectrumData(bins, 0, FFTWindow::Blackman);
  EXPECT_LT(*std::max_element(bins.begin(), bins.end()), 1e-6f);
}

TEST_F(AudioSourceTest, BadSpectrumRequestsAreErrorLines) {
  std::array<float, 48> odd{};
  odd.fill(7);
  source->GetSpectrumData(odd, 0, FFTWindow::Blackman);
  EXPECT_EQ(odd[0], 0);
  std::array<float, 64> bins{};
  source->GetSpectrumData(bins, 2, FFTWindow::Blackman);
  auto errors = world.LogCapture().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("AudioSource on \"Speaker\": spectrum size must be a power of two"),
            std::string::npos);
  EXPECT_NE(errors[1].find("no audio channel 2"), std::string::npos);
}

TEST_F(AudioSourceTest, NoListenerIsSilenceButTimeGoesOn) {
  listener->SetEnabled(false);
  EXPECT_FALSE(world.Engine().GetSystem<AudioSystem>()->Listening());
  source->SetClip(Tone(BinHz(8), 1));
  source->Play();
  world.Step(12);
  EXPECT_NEAR(source->Time(), 0.2f, 1e-4);
  std::array<float, 64> heard{};
  world.Engine().GetSystem<AudioSystem>()->GetOutputSpectrumData(heard, 0, FFTWindow::Blackman);
  EXPECT_LT(*std::max_element(heard.begin(), heard.end()), 1e-6f);

  listener->SetEnabled(true);
  world.Step(3);
  world.Engine().GetSystem<AudioSystem>()->GetOutputSpectrumData(heard, 0, FFTWindow::Blackman);
  EXPECT_EQ(PeakBin(heard), 8);
}

// A run nobody hears keeps every clip's timing, the end of a clip included, without making its
// samples: the clip is never loaded and what is read back is silence.
TEST_F(AudioSourceTest, WithoutMixingTimeGoesOnAndNoSampleIsMade) {
  world.Engine().GetSystem<AudioSystem>()->SetMixing(false);
  int made = 0;
  auto clip = AudioClip::Create("made on demand", 44100 / 2, 1, 44100, [&made] {
    ++made;
    return std::vector<float>(44100 / 2, 0.5f);
  });
  world.Step(2);  // the engine's own first frames
  source->SetClip(clip);
  source->Play();
  source->PlayOneShot(clip, 1);
  {
    testing_support::CountedAllocations counted;
    world.Step(15);
    EXPECT_EQ(counted.Count(), 0u);  // nothing mixed, so not even the source's output ring
  }
  EXPECT_NEAR(source->Time(), 0.25f, 1e-4);
  EXPECT_TRUE(source->IsPlaying());
  std::array<float, 64> heard{};
  source->GetSpectrumData(heard, 0, FFTWindow::Blackman);
  EXPECT_LT(*std::max_element(heard.begin(), heard.end()), 1e-6f);
  world.Step(15);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(clip->Loaded());
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndDisablingStopsIt) {
  source->SetClip(Tone(440, 1));
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Warning, "cannot play while disabled"));

  // Coming back with play-on-awake starts the clip again.
  source->SetPlayOnAwake(true);
  source->SetEnabled(true);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, UnloadedClipLoadsOnPlayAndUnloadingKeepsThePlayingVoice) {
  int made = 0;
  auto music = AudioSynth::Lazy("piece", 1, [&] {
    ++made;
    return AudioSynth::Tone(Waveform::Sine, 220, 1);
  });
  source->SetClip(music);
  source->Play();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(music->Loaded());
  music->UnloadAudioData();
  world.Step(6);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);
}

// A tone's frames handed out as a stream.
class StreamedTone final : public AudioClipReader {
 public:
  explicit StreamedTone(std::shared_ptr<const std::vector<float>> frames)
      : frames_(std::move(frames)) {}
  void Read(std::span<float> out) override {
    for (float& v : out) v = next_ < frames_->size() ? (*frames_)[next_++] : 0.0f;
  }
  void Rewind() override { next_ = 0; }

 private:
  std::shared_ptr<const std::vector<float>> frames_;
  std::size_t next_ = 0;
};

TEST_F(AudioSourceTest, AStreamedClipIsHeardLikeTheSameFramesKept) {
  const AudioClipPtr kept = Tone(440, 0.3f);
  const auto frames = kept->Data();
  auto streamed = AudioClip::CreateStreamed("streamed", kept->Samples(), 1, 44100, [frames] {
    return std::make_unique<StreamedTone>(frames);
  });
  AudioSource* other = CreateObject("Other").AddComponent<AudioSource>();
  for (AudioSource* s : {source, other}) s->SetLoop(true);
  source->SetClip(kept);
  other->SetClip(streamed);
  source->Play();
  other->Play();
  std::vector<float> a(1024), b(1024);
  float loudest = 0;
  // Past the loop's end (0.3 s), through a pause and on.
  for (int frame = 0; frame < 40; ++frame) {
    if (frame == 20)
      for (AudioSource* s : {source, other}) s->Pause();
    if (frame == 25)
      for (AudioSource* s : {source, other}) s->UnPause();
    world.Step();
    source->GetOutputData(a, 0);
    other->GetOutputData(b, 0);
    ASSERT_EQ(a, b) << "frame " << frame;
    for (float v : a) loudest = std::max(loudest, v);
  }
  EXPECT_GT(loudest, 0.4f) << "the tone was heard";
  EXPECT_FLOAT_EQ(other->Time(), source->Time());
}

}  // namespace
