#include "content/game/GameSounds.hpp"

#include <functional>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSynth.hpp"
#include "game/audio/VSSoundManager.hpp"

namespace content::game {

namespace {

using engine::AudioSynth;
using engine::Envelope;
using engine::Waveform;
using Signal = AudioSynth::Signal;
using Note = AudioSynth::Note;

float Midi(int note) { return AudioSynth::NoteFrequency(note); }

// A clip whose samples are synthesised when it is first played (a run nobody hears never
// makes them). Its length in frames is given, as a clip's length is known before its samples:
// the sounds' test checks each against what its recipe makes.
engine::AudioClipPtr Clip(const char* name, int frames, std::function<Signal()> recipe,
                          float peak = 0.8f) {
  return engine::AudioClip::Create(name, frames, 1, AudioSynth::kRate,
                                   [recipe = std::move(recipe), peak] {
                                     Signal s = recipe();
                                     AudioSynth::Normalize(s, peak);
                                     AudioSynth::Clip(s);
                                     return s;
                                   });
}

// A bright, short "pew": a square falling fast in pitch over a puff of noise.
Signal Shot() {
  Signal s =
      AudioSynth::Glide(Waveform::Square, 1046, 262, 0.1f, 0.35f, {0.002f, 0.02f, 0.6f, 0.05f});
  return AudioSynth::Mix(s, AudioSynth::Noise(0.05f, 0.3f, {0.001f, 0.0f, 1.0f, 0.04f}, 0.7f, 7));
}

// A block taking a hit: a low thump with a crack of dull noise.
Signal Hit() {
  Signal s = AudioSynth::Glide(Waveform::Sine, 190, 55, 0.14f, 0.7f, {0.002f, 0.03f, 0.5f, 0.08f});
  return AudioSynth::Mix(s, AudioSynth::Noise(0.07f, 0.4f, {0.001f, 0.0f, 1.0f, 0.05f}, 0.35f, 11));
}

// A block growing back: a wobbling rise, a little sour, so a wrong colour sounds wrong.
Signal Heal() {
  Signal up =
      AudioSynth::Glide(Waveform::Triangle, 330, 660, 0.2f, 0.4f, {0.01f, 0.0f, 1.0f, 0.06f});
  Signal sour =
      AudioSynth::Glide(Waveform::Triangle, 349, 699, 0.2f, 0.25f, {0.01f, 0.0f, 1.0f, 0.06f});
  return AudioSynth::Mix(up, sour);
}

// Air moving: filtered noise swelling and fading, with a faint rising whistle.
Signal Swipe() {
  Signal air = AudioSynth::Noise(0.22f, 0.5f, {0.07f, 0.0f, 1.0f, 0.13f}, 0.2f, 23);
  return AudioSynth::Mix(
      air, AudioSynth::Glide(Waveform::Sine, 380, 1100, 0.2f, 0.08f, {0.05f, 0.0f, 1.0f, 0.1f}));
}

// The classic two-note coin.
Signal Coin(int first, int second) {
  const Envelope e{0.002f, 0.02f, 0.7f, 0.03f};
  return AudioSynth::Concat(
      {AudioSynth::Tone(Waveform::Square, Midi(first), 0.06f, 0.3f, e),
       AudioSynth::Tone(Waveform::Square, Midi(second), 0.16f, 0.3f, {0.002f, 0.05f, 0.5f, 0.1f})});
}

// An upgrade bought: a quick major arpeggio and its chord ringing on.
Signal LevelUp(int root) {
  const Note notes[] = {
      {Midi(root), 1}, {Midi(root + 4), 1}, {Midi(root + 7), 1}, {Midi(root + 12), 2}};
  Signal run =
      AudioSynth::Melody(Waveform::Triangle, notes, 720, 0.45f, {0.003f, 0.02f, 0.8f, 0.03f});
  const float chord[] = {Midi(root + 12), Midi(root + 16), Midi(root + 19)};
  return AudioSynth::Mix(
      run, AudioSynth::Chord(Waveform::Sine, chord, 0.35f, 0.4f, {0.01f, 0.1f, 0.4f, 0.2f}), 1.0f,
      0.25f);
}

// Not enough coins: two falling buzzes.
Signal Fail() {
  const Envelope e{0.004f, 0.02f, 0.8f, 0.04f};
  return AudioSynth::Concat({AudioSynth::Glide(Waveform::Saw, 311, 247, 0.12f, 0.3f, e),
                             AudioSynth::Silence(0.03f),
                             AudioSynth::Glide(Waveform::Saw, 247, 147, 0.2f, 0.3f, e)});
}

// The boss's finishing kick: a deep drop with a burst of noise.
Signal Kick() {
  Signal s = AudioSynth::Glide(Waveform::Sine, 140, 38, 0.3f, 0.8f, {0.002f, 0.05f, 0.6f, 0.15f});
  return AudioSynth::Mix(s, AudioSynth::Noise(0.12f, 0.5f, {0.001f, 0.0f, 1.0f, 0.1f}, 0.5f, 31));
}

// A blow landing in the boss battle.
Signal Blow(std::uint32_t seed, float pitch) {
  Signal s = AudioSynth::Noise(0.1f, 0.6f, {0.001f, 0.02f, 0.4f, 0.06f}, 0.45f, seed);
  return AudioSynth::Mix(s, AudioSynth::Glide(Waveform::Sine, pitch, pitch * 0.4f, 0.1f, 0.5f));
}

struct Clips {
  std::vector<engine::AudioClipPtr> shot, hit, heal, swipe, coin, levelUp, fail, kick, blow;
};

// Made once per run of the program: the samples do not depend on the engine.
const Clips& AllClips() {
  static const Clips clips = [] {
    Clips c;
    c.shot = {Clip("Tank shot", 4410, Shot, 0.6f)};
    c.hit = {Clip("Block hit", 6174, Hit)};
    c.heal = {Clip("Block healed", 8820, Heal, 0.6f)};
    c.swipe = {Clip("Swipe", 9702, Swipe, 0.6f)};
    c.coin = {Clip(
                  "Coin 1", 9702, [] { return Coin(83, 88); }, 0.55f),
              Clip(
                  "Coin 2", 9702, [] { return Coin(85, 90); }, 0.55f),
              Clip(
                  "Coin 3", 9702, [] { return Coin(81, 86); }, 0.55f)};
    c.levelUp = {Clip("Level up 1", 26460, [] { return LevelUp(72); }),
                 Clip("Level up 2", 26460, [] { return LevelUp(74); })};
    c.fail = {Clip("Fail", 15435, Fail, 0.6f)};
    c.kick = {Clip("Kick", 13230, Kick)};
    c.blow = {Clip("Blow 1", 4410, [] { return Blow(41, 220); }),
              Clip("Blow 2", 4410, [] { return Blow(43, 180); }),
              Clip("Blow 3", 4410, [] { return Blow(47, 260); })};
    return c;
  }();
  return clips;
}

}  // namespace

void FillSounds(vs::VSSoundManager& sound) {
  const Clips& c = AllClips();
  sound.tankShootingClips = c.shot;
  sound.boxesBeingHitClips = c.hit;
  sound.boxesBeingHealedClips = c.heal;
  sound.swipeSounds = c.swipe;
  sound.giveCoinSounds = c.coin;
  sound.levelUpClips = c.levelUp;
  sound.failUpClips = c.fail;
  sound.kickSound = c.kick;
  sound.hitEffectSound = c.blow;
}

}  // namespace content::game
