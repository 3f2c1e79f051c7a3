#pragma once
// Building blocks for the game's sounds, all made in code: tones with a pitch glide, noise
// bursts, chords, melodies, envelopes, mixing and joining. Signals are mono at 44100 Hz;
// ToClip and Lazy turn them into clips.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw };

// Attack rises from 0 to 1, decay falls to the sustain level, release falls to 0 at the very
// end. Seconds; when they add up to more than the sound, they shrink in proportion.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.02f;
};

class AudioSynth {
 public:
  static constexpr int kRate = 44100;
  using Signal = std::vector<float>;

  struct Note {
    float frequency = 0;  // 0 is a rest
    float beats = 1;
  };

  static Signal Silence(float seconds);
  static Signal Tone(Waveform wave, float frequency, float seconds, float amplitude = 0.5f,
                     Envelope envelope = {}) {
    return Glide(wave, frequency, frequency, seconds, amplitude, envelope);
  }
  // Pitch glides from freqStart to freqEnd (evenly in pitch, not in hertz): swipes, falls.
  static Signal Glide(Waveform wave, float freqStart, float freqEnd, float seconds,
                      float amplitude = 0.5f, Envelope envelope = {});
  // White noise through a one-pole low-pass: brightness 1 is raw noise, lower is duller.
  static Signal Noise(float seconds, float amplitude = 0.5f, Envelope envelope = {},
                      float brightness = 1.0f, std::uint32_t seed = 1);
  // The notes sound together, each at amplitude / count.
  static Signal Chord(Waveform wave, std::span<const float> frequencies, float seconds,
                      float amplitude = 0.5f, Envelope envelope = {});
  // One note after another; each note gets the envelope.
  static Signal Melody(Waveform wave, std::span<const Note> notes, float beatsPerMinute,
                       float amplitude = 0.5f, Envelope envelope = {});
  // Equal temperament: 69 is A4 at 440 Hz, 60 is middle C.
  static float NoteFrequency(int midiNote);

  static void ApplyEnvelope(Signal& s, Envelope envelope);
  // b is added onto a (scaled by gainB), starting offsetSeconds in; the result is as long as
  // it needs to be.
  static Signal Mix(const Signal& a, const Signal& b, float gainB = 1.0f,
                    float offsetSeconds = 0.0f);
  static Signal Concat(std::initializer_list<Signal> parts);
  // Scales so that the loudest sample is peak (nothing for silence).
  static void Normalize(Signal& s, float peak);
  // Keeps every sample within -1..1.
  static void Clip(Signal& s);

  static AudioClipPtr ToClip(std::string name, Signal mono);
  // A clip whose samples are made only when loaded and freed again on unload: for music.
  // The recipe's result is cut or padded with silence to the given length.
  static AudioClipPtr Lazy(std::string name, float seconds, std::function<Signal()> recipe);

  static int Frames(float seconds);
};

}  // namespace engine
