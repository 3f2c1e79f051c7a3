#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <stdexcept>

#include "engine/Log.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSynth.hpp"
#include "engine/audio/FrequencyBands.hpp"

using namespace engine;

namespace {

float Peak(const AudioSynth::Signal& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

TEST(AudioClipTest, FormatLengthAndData) {
  auto clip = AudioClip::FromSamples("stereo", {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f}, 2, 3);
  EXPECT_EQ(clip->Samples(), 3);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
  std::array<float, 4> out{};
  ASSERT_TRUE(clip->GetData(out, 1));
  EXPECT_EQ(out, (std::array<float, 4>{0.2f, -0.2f, 0.3f, -0.3f}));

  auto pcm = AudioClip::FromInt16("pcm", {16384, -32768}, 1, 8000);
  std::array<float, 2> f{};
  pcm->GetData(f, 0);
  EXPECT_FLOAT_EQ(f[0], 0.5f);
  EXPECT_FLOAT_EQ(f[1], -1.0f);

  EXPECT_THROW(AudioClip::FromSamples("odd", {1, 2, 3}, 2, 44100), std::invalid_argument);
  EXPECT_THROW(AudioClip::Create("none", 0, 1, 44100, [] { return std::vector<float>{}; }),
               std::invalid_argument);
  EXPECT_THROW(AudioClip::FromSamples("many", {1, 2, 3}, 3, 44100), std::invalid_argument);
}

TEST(AudioClipTest, LazyDataLoadsUnloadsAndReloads) {
  int made = 0;
  auto clip = AudioClip::Create("music", 4, 1, 4, [&] {
    ++made;
    return std::vector<float>{0, 0.5f, 1, 0.5f};
  });
  EXPECT_EQ(clip->LoadState(), AudioDataLoadState::Unloaded);
  EXPECT_FLOAT_EQ(clip->Length(), 1.0f);  // known without the data
  EXPECT_EQ(clip->Data(), nullptr);
  ASSERT_TRUE(clip->LoadAudioData());
  ASSERT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(made, 1);
  auto held = clip->Data();
  clip->UnloadAudioData();
  EXPECT_FALSE(clip->Loaded());
  EXPECT_EQ(held->size(), 4u);  // someone playing it keeps their copy
  clip->LoadAudioData();
  EXPECT_EQ(made, 2);
}

// Two channels of where the stream is: frame f is (f, -f). Counts its reads and rewinds.
class RampReader final : public AudioClipReader {
 public:
  RampReader(int& reads, int& rewinds) : reads_(reads), rewinds_(rewinds) {}
  void Read(std::span<float> out) override {
    ++reads_;
    for (std::size_t i = 0; i + 1 < out.size(); i += 2, ++next_) {
      out[i] = static_cast<float>(next_);
      out[i + 1] = -static_cast<float>(next_);
    }
  }
  void Rewind() override {
    ++rewinds_;
    next_ = 0;
  }

 private:
  int& reads_;
  int& rewinds_;
  int next_ = 0;
};

TEST(AudioClipTest, AStreamedClipKeepsNothingAndIsReadThroughAWindow) {
  int reads = 0, rewinds = 0;
  auto clip = AudioClip::CreateStreamed(
      "piece", 10000, 2, 44100, [&] { return std::make_unique<RampReader>(reads, rewinds); });
  EXPECT_TRUE(clip->Streamed());
  ASSERT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->Data(), nullptr);
  auto reader = clip->OpenReader();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reads, 0) << "nothing is made before it is asked for";

  AudioClipWindow window(std::move(reader), 2);
  const std::size_t n = AudioClipWindow::kFrames;
  struct Ask {
    std::size_t at, count;
    bool reads;   // the reader is asked for more
    int rewinds;  // in all, after it
  };
  const Ask asks[] = {
      {0, 1, true, 0},      {n - 1, 1, false, 0},     // within the first window
      {n - 1, 2, true, 0},                            // across its end
      {n + 5, 1, false, 0}, {3 * n + 7, 2, true, 0},  // skipping ahead reads what it skips
      {10, 1, true, 1},                               // back: the reader starts again
  };
  for (const Ask& ask : asks) {
    SCOPED_TRACE(ask.at);
    const int before = reads;
    const float* f = window.Frames(ask.at, ask.count);
    for (std::size_t k = 0; k < ask.count; ++k) {
      EXPECT_EQ(f[2 * k], static_cast<float>(ask.at + k));
      EXPECT_EQ(f[2 * k + 1], -static_cast<float>(ask.at + k));
    }
    EXPECT_EQ(reads > before, ask.reads);
    EXPECT_EQ(rewinds, ask.rewinds);
  }

  Log::Capture capture;
  EXPECT_EQ(AudioSynth::ToClip("kept", AudioSynth::Silence(0.1f))->OpenReader(), nullptr);
  auto broken = AudioClip::CreateStreamed(
      "broken", 4, 1, 4,
      []() -> std::unique_ptr<AudioClipReader> { throw std::runtime_error("no score"); });
  EXPECT_EQ(broken->OpenReader(), nullptr);
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "Audio clip \"kept\": not streamed"));
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Error,
                                 "Audio clip \"broken\": opening its reader failed: no score"));
  EXPECT_THROW(AudioClip::CreateStreamed("no reader", 4, 1, 4, nullptr), std::invalid_argument);
}

TEST(AudioClipTest, BrokenRecipeFailsWithAnErrorLine) {
  Log::Capture capture;
  auto wrong = AudioClip::Create("short", 10, 1, 44100, [] { return std::vector<float>(3); });
  EXPECT_FALSE(wrong->LoadAudioData());
  EXPECT_EQ(wrong->LoadState(), AudioDataLoadState::Failed);
  auto throws = AudioClip::Create("boom", 10, 1, 44100,
                                  []() -> std::vector<float> { throw std::runtime_error("no"); });
  EXPECT_FALSE(throws->LoadAudioData());
  EXPECT_TRUE(
      capture.ContainsAt(LogLevel::Error, "Audio clip \"short\": made 3 values, expected 10"));
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "Audio clip \"boom\""));
}

TEST(AudioSynthTest, ShapesLengthsAndEnvelopes) {
  auto tone = AudioSynth::Tone(Waveform::Square, 440, 0.5f, 0.4f, Envelope{0, 0, 1, 0});
  EXPECT_EQ(tone.size(), 22050u);
  EXPECT_FLOAT_EQ(Peak(tone), 0.4f);

  auto env = AudioSynth::Tone(Waveform::Square, 440, 1.0f, 1.0f, Envelope{0.1f, 0.1f, 0.5f, 0.2f});
  EXPECT_NEAR(std::fabs(env[AudioSynth::Frames(0.05f)]), 0.5f, 0.01f);  // halfway up the attack
  EXPECT_NEAR(std::fabs(env[AudioSynth::Frames(0.5f)]), 0.5f, 0.01f);   // sustain
  EXPECT_NEAR(std::fabs(env.back()), 0.0f, 0.01f);                      // released

  auto noise = AudioSynth::Noise(0.2f, 0.5f);
  EXPECT_EQ(noise, AudioSynth::Noise(0.2f, 0.5f));  // the same burst every time
  EXPECT_LE(Peak(noise), 0.5f);
  EXPECT_GT(Peak(noise), 0.1f);

  const float triad[] = {261.6f, 329.6f, 392.0f};
  auto chord = AudioSynth::Chord(Waveform::Sine, triad, 0.3f, 0.6f);
  EXPECT_LE(Peak(chord), 0.6f + 1e-4f);

  const AudioSynth::Note tune[] = {
      {AudioSynth::NoteFrequency(60), 1}, {0, 1}, {AudioSynth::NoteFrequency(69), 2}};
  auto melody = AudioSynth::Melody(Waveform::Triangle, tune, 120, 0.5f);
  EXPECT_EQ(melody.size(),
            static_cast<std::size_t>(AudioSynth::Frames(2.0f)));  // 4 beats at 120 bpm
  EXPECT_FLOAT_EQ(AudioSynth::NoteFrequency(69), 440.0f);

  auto mixed = AudioSynth::Mix(AudioSynth::Silence(0.1f), tone, 0.5f, 0.2f);
  EXPECT_EQ(mixed.size(), static_cast<std::size_t>(AudioSynth::Frames(0.2f)) + tone.size());
  EXPECT_FLOAT_EQ(Peak(mixed), 0.2f);

  auto lazy = AudioSynth::Lazy("loop", 1.0f,
                               [] { return AudioSynth::Tone(Waveform::Sine, 220, 0.5f, 2.0f); });
  EXPECT_FALSE(lazy->Loaded());
  ASSERT_TRUE(lazy->LoadAudioData());
  EXPECT_EQ(lazy->Samples(), 44100);
  EXPECT_LE(Peak(*lazy->Data()), 1.0f);  // cut to fit
}

TEST(SpectrumTest, SineOnABinPeaksThereWithItsAmplitude) {
  // 128 samples, 64 bins: bin k is k x 44100 / 128 Hz.
  const int n = 64;
  std::vector<float> signal(2 * static_cast<std::size_t>(n));
  for (int i = 0; i < 2 * n; ++i) signal[i] = 0.5f * std::sin(2 * 3.14159265f * 8 * i / (2.0f * n));
  std::vector<float> bins(n);
  for (FFTWindow w : {FFTWindow::Rectangular, FFTWindow::Hanning, FFTWindow::Blackman,
                      FFTWindow::BlackmanHarris}) {
    ASSERT_TRUE(FrequencyBands::Compute(signal, w, bins));
    auto peak = std::max_element(bins.begin(), bins.end()) - bins.begin();
    EXPECT_EQ(peak, 8) << static_cast<int>(w);
    EXPECT_NEAR(bins[8], 0.5f, 1e-3f) << static_cast<int>(w);
    EXPECT_LT(bins[20], 0.01f) << static_cast<int>(w);
  }
  std::vector<float> wrong(48);
  EXPECT_FALSE(FrequencyBands::Compute(std::vector<float>(96), FFTWindow::Blackman, wrong));
  EXPECT_NEAR(FrequencyBands::WindowWeight(FFTWindow::Blackman, 0, 128), 0.0f, 1e-6f);
  EXPECT_NEAR(FrequencyBands::WindowWeight(FFTWindow::Blackman, 64, 129), 1.0f, 1e-6f);
}

}  // namespace
