/*
 * Builds sounds as plain vectors of samples. Glide steps an oscillator's phase and Noise filters
 * random numbers; Chord and Melody assemble tones that come from Glide, and loudness over time is
 * shaped by ApplyEnvelope. Mix and Concat join finished signals without limiting them, so sums may
 * pass 1 until ToClip or Lazy clips them.
 */
#include "engine/audio/AudioSynth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Math.hpp"

namespace engine {

int AudioSynth::Frames(float seconds) {
  // Rounds to the nearest sample, so 0.01 seconds is 441; a negative length gives 0.
  return std::max(0, static_cast<int>(std::lround(static_cast<double>(seconds) * kRate)));
}

AudioSynth::Signal AudioSynth::Silence(float seconds) {
  return Signal(static_cast<std::size_t>(Frames(seconds)), 0.0f);
}

namespace {

float WaveAt(Waveform wave, double phase) {  // phase in cycles, 0..1
  switch (wave) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
      // Starts at the trough: -1 at phase 0, 0 at 0.25, 1 at 0.5 and 0 again at 0.75.
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
  }
  return 0.0f;
}

}  // namespace

AudioSynth::Signal AudioSynth::Glide(Waveform wave, float freqStart, float freqEnd, float seconds,
                                     float amplitude, Envelope envelope) {
  Signal s = Silence(seconds);
  if (s.empty()) return s;
  // The floor of 1 Hz keeps the division and the logarithm defined.
  double f0 = std::max(1.0f, freqStart), f1 = std::max(1.0f, freqEnd);
  double ratio = std::log(f1 / f0);
  double phase = 0;
  double n = static_cast<double>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    s[i] = amplitude * WaveAt(wave, phase);
    // Equal times give equal frequency ratios: from 220 to 880 Hz the halfway point is 440, not
    // 550.
    double f = f0 * std::exp(ratio * static_cast<double>(i) / n);
    // Adding up phase step by step keeps the wave continuous while the frequency changes; the next
    // line keeps it in the 0..1 that WaveAt expects.
    phase += f / kRate;
    phase -= std::floor(phase);
  }
  ApplyEnvelope(s, envelope);
  return s;
}

AudioSynth::Signal AudioSynth::Noise(float seconds, float amplitude, Envelope envelope,
                                     float brightness, std::uint32_t seed) {
  Signal s = Silence(seconds);
  // Xorshift would stay at 0 forever from a seed of 0, so 1 takes its place.
  std::uint32_t x = seed ? seed : 1u;
  float a = Clamp(brightness, 0.001f, 1.0f);
  float y = 0;
  for (auto& v : s) {
    // xorshift32: the same burst every time, independent of the game's random numbers
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
    // Moves y a fraction a of the way to the new value. At 1 it equals the raw noise; small
    // fractions smooth it and also make it quieter.
    y += a * (white - y);
    v = amplitude * y;
  }
  ApplyEnvelope(s, envelope);
  return s;
}

AudioSynth::Signal AudioSynth::Chord(Waveform wave, std::span<const float> frequencies,
                                     float seconds, float amplitude, Envelope envelope) {
  Signal s = Silence(seconds);
  if (frequencies.empty()) return s;
  float each = amplitude / static_cast<float>(frequencies.size());
  // Gain 1 throughout, so the caller's envelope is applied once, to the sum, and not to each tone
  // as well.
  Envelope flat{0, 0, 1, 0};
  for (float f : frequencies) {
    Signal t = Tone(wave, f, seconds, each, flat);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += t[i];
  }
  ApplyEnvelope(s, envelope);
  return s;
}

AudioSynth::Signal AudioSynth::Melody(Waveform wave, std::span<const Note> notes,
                                      float beatsPerMinute, float amplitude, Envelope envelope) {
  Signal out;
  float beat = 60.0f / std::max(1.0f, beatsPerMinute);
  for (const Note& n : notes) {
    // At 120 beats per minute a beat is 0.5 seconds, so a note of 1.5 beats lasts 0.75.
    float d = n.beats * beat;
    Signal part = n.frequency > 0 ? Tone(wave, n.frequency, d, amplitude, envelope) : Silence(d);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

float AudioSynth::NoteFrequency(int midiNote) {
  // Twelve steps double the frequency: note 57 is 12 below 69 and gives 220 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f);
}

void AudioSynth::ApplyEnvelope(Signal& s, Envelope e) {
  if (s.empty()) return;
  float total = static_cast<float>(s.size()) / kRate;
  float a = std::max(0.0f, e.attack), d = std::max(0.0f, e.decay), r = std::max(0.0f, e.release);
  float sum = a + d + r;
  // For example, attack 0.1 and release 0.3 in a 0.2 second sound are halved to 0.05 and 0.15.
  if (sum > total && sum > 0) {
    float k = total / sum;
    a *= k;
    d *= k;
    r *= k;
  }
  float sustain = Clamp(e.sustain, 0.0f, 1.0f);
  float releaseStart = total - r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float g;
    // The strict comparisons skip a stage of zero length, so neither division is by zero.
    if (t < a)
      g = t / a;
    else if (t < a + d)
      g = 1.0f + (sustain - 1.0f) * (t - a) / d;
    else
      g = sustain;
    // Multiplies the level reached so far, so the fade begins from there without a jump.
    if (r > 0 && t >= releaseStart) g *= std::max(0.0f, (total - t) / r);
    s[i] *= g;
  }
}

AudioSynth::Signal AudioSynth::Mix(const Signal& a, const Signal& b, float gainB,
                                   float offsetSeconds) {
  std::size_t offset = static_cast<std::size_t>(Frames(std::max(0.0f, offsetSeconds)));
  // Long enough for both: a gap between the end of a and a late b stays silent.
  Signal out(std::max(a.size(), offset + b.size()), 0.0f);
  std::copy(a.begin(), a.end(), out.begin());
  for (std::size_t i = 0; i < b.size(); ++i) out[offset + i] += gainB * b[i];
  return out;
}

AudioSynth::Signal AudioSynth::Concat(std::initializer_list<Signal> parts) {
  Signal out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

void AudioSynth::Normalize(Signal& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  float k = peak / m;
  for (auto& v : s) v *= k;
}

void AudioSynth::Clip(Signal& s) {
  for (auto& v : s) v = Clamp(v, -1.0f, 1.0f);
}

AudioClipPtr AudioSynth::ToClip(std::string name, Signal mono) {
  Clip(mono);
  return AudioClip::FromSamples(std::move(name), std::move(mono), 1, kRate);
}

AudioClipPtr AudioSynth::Lazy(std::string name, float seconds, std::function<Signal()> recipe) {
  int frames = Frames(seconds);
  // The length is fixed before any samples exist, so the recipe's result is resized to match it.
  return AudioClip::Create(std::move(name), frames, 1, kRate, [frames, recipe = std::move(recipe)] {
    Signal s = recipe();
    s.resize(static_cast<std::size_t>(frames), 0.0f);
    Clip(s);
    return s;
  });
}

}  // namespace engine
