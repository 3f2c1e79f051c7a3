#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSynth.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/MixerAudioBackend.hpp"
#include "platform/desktop/SdlAudioOutput.hpp"

using namespace engine;

namespace {

// A device of 100 frames a second, two channels, pulled by hand.
struct MixerAt100Hz {
  MixerAudioBackend mixer{AudioFormat{100, 2}};

  static std::shared_ptr<AudioClip> Clip(std::vector<float> values, int channels, int frequency) {
    auto clip = AudioClip::FromSamples("clip", std::move(values), channels, frequency);
    clip->LoadAudioData();
    return clip;
  }
  int Play(const std::shared_ptr<AudioClip>& clip, bool loop = false, float gain = 1) {
    return mixer.Start(*clip, clip->Data(), loop, gain);
  }
  std::vector<float> Pull(std::size_t frames) {
    std::vector<float> out(frames * 2, 9.0f);  // whatever the device's buffer held before
    mixer.Mix(out);
    return out;
  }
};

TEST(MixerAudioBackendTest, MixesVoicesAtTheDeviceRate) {
  struct Case {
    const char* what;
    std::vector<float> clip;
    int channels;
    int frequency;
    bool loop;
    float gain;
    std::vector<float> heard;  // interleaved left, right
  };
  const std::vector<Case> cases = {
      {"mono on both channels, levelled, then silence",
       {0.2f, 0.4f},
       1,
       100,
       false,
       0.5f,
       {0.1f, 0.1f, 0.2f, 0.2f, 0, 0}},
      {"stereo keeps its sides",
       {0.1f, -0.1f, 0.3f, -0.3f},
       2,
       100,
       false,
       1,
       {0.1f, -0.1f, 0.3f, -0.3f, 0, 0}},
      {"half the rate is read between the frames",
       {0.0f, 0.8f},
       1,
       50,
       false,
       1,
       {0, 0, 0.4f, 0.4f, 0.8f, 0.8f, 0.8f, 0.8f, 0, 0}},
      {"a loop starts again",
       {0.1f, 0.2f},
       1,
       100,
       true,
       1,
       {0.1f, 0.1f, 0.2f, 0.2f, 0.1f, 0.1f, 0.2f, 0.2f}},
  };
  for (const Case& c : cases) {
    MixerAt100Hz m;
    ASSERT_GE(m.Play(MixerAt100Hz::Clip(c.clip, c.channels, c.frequency), c.loop, c.gain), 0);
    const std::vector<float> heard = m.Pull(c.heard.size() / 2);
    ASSERT_EQ(heard.size(), c.heard.size()) << c.what;
    for (std::size_t i = 0; i < heard.size(); ++i)
      EXPECT_NEAR(heard[i], c.heard[i], 1e-6) << c.what << " at " << i;
  }
}

TEST(MixerAudioBackendTest, PausedStoppedAndReleasedVoices) {
  MixerAt100Hz m;
  auto clip = MixerAt100Hz::Clip({0.5f, 0.5f, 0.5f, 0.5f}, 1, 100);
  const int a = m.Play(clip, true);
  const int b = m.Play(clip, true, 0.25f);
  EXPECT_NE(a, b);
  EXPECT_NEAR(m.Pull(1)[0], 0.625f, 1e-6) << "voices add up";
  m.mixer.SetGain(b, 1.0f);
  EXPECT_FLOAT_EQ(m.Pull(1)[0], 1.0f) << "a sum past full scale is held there";
  m.mixer.SetPaused(a, true);
  EXPECT_FLOAT_EQ(m.Pull(1)[0], 0.5f);
  m.mixer.Stop(b);
  m.mixer.Stop(b);  // twice is harmless
  EXPECT_FLOAT_EQ(m.Pull(1)[0], 0.0f) << "only the paused voice is left";
  EXPECT_EQ(m.mixer.ActiveVoices(), 1);

  // A released voice plays out what is left of it, even a loop, then goes at the next tick.
  m.mixer.SetPaused(a, false);
  m.mixer.Release(a);
  EXPECT_EQ(m.mixer.DrainingVoices(), 1);
  EXPECT_FLOAT_EQ(m.Pull(4)[0], 0.5f);
  m.mixer.Tick();
  EXPECT_EQ(m.mixer.DrainingVoices(), 0);
  EXPECT_EQ(m.mixer.ActiveVoices(), 0);
  EXPECT_EQ(m.Pull(1), std::vector<float>(2, 0.0f));
}

TEST(MixerAudioBackendTest, RefusesWhatItCannotPlay) {
  Log::Capture capture;
  MixerAt100Hz m;
  auto clip = MixerAt100Hz::Clip({0.1f}, 1, 100);
  EXPECT_EQ(m.mixer.Start(*clip, nullptr, false, 1), -1);
  for (int i = 0; i < MixerAudioBackend::kMaxVoices; ++i) ASSERT_GE(m.Play(clip, true), 0);
  EXPECT_EQ(m.Play(clip), -1) << "every voice is taken";
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Warning, "no free voice"));
}

// Plays kept frames as a stream: the same frames, made as they are asked for.
class KeptReader final : public AudioClipReader {
 public:
  explicit KeptReader(std::vector<float> values) : values_(std::move(values)) {}
  void Read(std::span<float> out) override {
    for (float& v : out) v = next_ < values_.size() ? values_[next_++] : 0.0f;
  }
  void Rewind() override { next_ = 0; }

 private:
  std::vector<float> values_;
  std::size_t next_ = 0;
};

TEST(MixerAudioBackendTest, AStreamedClipSoundsLikeItsFramesKept) {
  // Longer than the stream's window, pulled in uneven stretches across its ends and the loop's.
  std::vector<float> values(5000);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = std::sin(0.01f * static_cast<float>(i));
  for (const int frequency : {100, 50}) {  // the device's rate; half of it is read in between
    for (const bool loop : {false, true}) {
      SCOPED_TRACE(std::to_string(frequency) + (loop ? " Hz, looping" : " Hz"));
      MixerAt100Hz kept, streamed;
      ASSERT_GE(kept.Play(MixerAt100Hz::Clip(values, 1, frequency), loop), 0);
      auto clip = AudioClip::CreateStreamed("stream", static_cast<int>(values.size()), 1, frequency,
                                            [&] { return std::make_unique<KeptReader>(values); });
      ASSERT_GE(streamed.mixer.Start(*clip, nullptr, loop, 1), 0);
      std::size_t pulled = 0;
      for (const std::size_t n : {1, 333, 2047, 4000, 3000, 1500}) {
        const auto a = kept.Pull(n), b = streamed.Pull(n);
        for (std::size_t i = 0; i < a.size(); ++i) {
          const std::size_t frame = pulled + i / 2;
          // A stream goes forward only: past its last frame it is not read into its first.
          const bool seam = loop && frequency == 50 && frame % 10000 == 9999;
          if (seam) continue;
          ASSERT_NEAR(a[i], b[i], 1e-6) << "device frame " << frame;
        }
        pulled += n;
      }
    }
  }
}

// On a machine without a sound card this goes through the dummy-driver fallback.
TEST(MixerAudioBackendTest, PlaysOnTheDesktopsDeviceWithTheSameModel) {
  Log::Capture capture;
  const bool dummyAlready = SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr;
  desktop::SdlAudioOutput output;
  auto backend = MixerAudioBackend::Open(output);
  ASSERT_NE(backend, nullptr) << "even the dummy driver failed";
  EXPECT_EQ(backend->Name().rfind("mixer:", 0), 0u);
  EXPECT_GT(backend->Format().frequency, 0);
  if (backend->Name() == "mixer:dummy" && !dummyAlready) {
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Warning, "using SDL's dummy audio driver"));
  }
  backend.reset();

  Engine engine(std::make_unique<SimulatedClock>(1.0 / 60.0));
  auto& audio = engine.AddSystem<AudioSystem>(AudioBackendKind::Device);
  ASSERT_NE(audio.BackendName(), "silent");
  if (!Engine::SceneRegistered("DeviceAudio")) Engine::RegisterScene("DeviceAudio", [](Scene&) {});
  engine.LoadFirstScene("DeviceAudio");
  auto& o = engine.CreateObject("Speaker");
  o.AddComponent<AudioListener>();
  auto* source = o.AddComponent<AudioSource>();
  source->SetClip(AudioSynth::ToClip("beep", AudioSynth::Tone(Waveform::Sine, 440, 0.25f)));
  source->Play();
  engine.RunFrames(6);
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);
  engine.RunFrames(10);
  EXPECT_FALSE(source->IsPlaying());
  // Ended in the model; the device may still be finishing it.
  auto& mixer = static_cast<MixerAudioBackend&>(audio.Backend());
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  EXPECT_LE(mixer.DrainingVoices(), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

}  // namespace
