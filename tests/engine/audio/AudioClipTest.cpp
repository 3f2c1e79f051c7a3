#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

TEST(AudioClipTest, ASharedRecipeLendsItsFramesInsteadOfCopyingThem) {
  auto kept = std::make_shared<const std::vector<float>>(std::vector<float>{0, 0.5f, 1, 0.5f});
  auto clip = AudioClip::CreateShared("piece", 4, 1, 4, [kept] { return kept; });
  ASSERT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->Data(), kept);
  clip->UnloadAudioData();
  ASSERT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->Data(), kept);

  Log::Capture capture;
  auto none = AudioClip::CreateShared("missing", 4, 1, 4,
                                      [] { return std::shared_ptr<const std::vector<float>>{}; });
  EXPECT_FALSE(none->LoadAudioData());
  EXPECT_TRUE(
      capture.ContainsAt(LogLevel::Error, "Audio clip \"missing\": made 0 values, expected 4"));
  EXPECT_THROW(AudioClip::CreateShared("no recipe", 4, 1, 4, nullptr), std::invalid_argument);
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
