#include "content/game/GameMusic.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <span>

#include "engine/Scene.hpp"
#include "engine/SceneObject.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSynth.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "game/audio/QLAmdiendManager.hpp"

namespace content::game {

namespace {

// At the output rate, so the mixer adds the samples as they are (a piece is composed once a run).
constexpr int kRate = 44100;

using Buffer = std::vector<float>;

// One cycle of a sine; tones read it instead of calling sin for every sample.
constexpr int kTableSize = 2048;
const std::array<float, kTableSize>& SineTable() {
  static const std::array<float, kTableSize> table = [] {
    std::array<float, kTableSize> t{};
    for (int i = 0; i < kTableSize; ++i)
      t[static_cast<std::size_t>(i)] =
          static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
    return t;
  }();
  return table;
}

// The sound of an instrument: the strengths of its first three harmonics and its envelope
// (a quick rise, then an exponential fall towards `sustain`, then a short release).
struct Timbre {
  int id;
  float h1, h2, h3;
  float attack;   // seconds
  float decay;    // rate of the fall, per second
  float sustain;  // level it settles at
  float release;  // seconds of fade after the note's end
};

constexpr Timbre kFlute{1, 1.0f, 0.28f, 0.12f, 0.012f, 0.9f, 0.55f, 0.07f};
constexpr Timbre kBass{2, 1.0f, 0.45f, 0.0f, 0.006f, 2.2f, 0.45f, 0.04f};
constexpr Timbre kStab{3, 1.0f, 0.3f, 0.15f, 0.004f, 9.0f, 0.0f, 0.03f};
constexpr Timbre kBell{4, 1.0f, 0.0f, 0.22f, 0.004f, 1.6f, 0.0f, 0.25f};
constexpr Timbre kHarp{5, 1.0f, 0.18f, 0.0f, 0.005f, 2.6f, 0.0f, 0.18f};
constexpr Timbre kSoftBass{6, 1.0f, 0.2f, 0.0f, 0.03f, 0.6f, 0.5f, 0.12f};

// One cycle of the timbre's waveform. The tunes stay below 1.5 kHz, so even the third
// harmonic is far under what the rate carries. Every table is made at the first call and only
// read after, so pieces can be composed on several threads at once.
const float* WaveTable(const Timbre& t) {
  static const std::map<int, std::array<float, kTableSize>> tables = [] {
    std::map<int, std::array<float, kTableSize>> made;
    const auto& sine = SineTable();
    for (const Timbre& timbre : {kFlute, kBass, kStab, kBell, kHarp, kSoftBass}) {
      std::array<float, kTableSize> w{};
      for (std::size_t i = 0; i < kTableSize; ++i)
        w[i] = timbre.h1 * sine[i] + timbre.h2 * sine[(i * 2) % kTableSize] +
               timbre.h3 * sine[(i * 3) % kTableSize];
      made.emplace(timbre.id, w);
    }
    return made;
  }();
  return tables.at(t.id).data();
}

// The envelope's level at sample i of a note `samples` long (plus its release).
float EnvelopeAt(const Timbre& t, int i, int samples, int attack, int release) {
  const float s = static_cast<float>(i) / kRate;
  const float a = static_cast<float>(attack) / kRate;
  float g = i < attack ? static_cast<float>(i) / static_cast<float>(attack)
                       : t.sustain + (1.0f - t.sustain) * std::exp(-t.decay * (s - a));
  if (i >= samples)
    g *= std::max(0.0f, 1.0f - static_cast<float>(i - samples) / static_cast<float>(release));
  return g;
}

// Adds gain x a note of the timbre (ringing `samples` long plus its release) from its sample
// `from` on into out. The envelope is worked out every few milliseconds and drawn straight in
// between, from the start of the stretch `from` falls in, so a note comes out the same however
// it is cut into pieces: most of the cost of the music is here.
void AddNote(const Timbre& t, std::uint32_t step, int samples, int from, float gain,
             std::span<float> out) {
  constexpr int kBlock = 32;
  constexpr int kShift = 32 - 11;  // 2^11 entries
  const int release = std::max(1, static_cast<int>(t.release * kRate));
  const int attack = std::max(1, static_cast<int>(t.attack * kRate));
  const int total = samples + release;
  const int until = std::min(total, from + static_cast<int>(out.size()));
  const float* wave = WaveTable(t);
  float* o = out.data() - from;
  for (int start = from / kBlock * kBlock; start < until; start += kBlock) {
    const int end = std::min(total, start + kBlock);
    float g = EnvelopeAt(t, start, samples, attack, release);
    const float dg =
        (EnvelopeAt(t, end, samples, attack, release) - g) / static_cast<float>(end - start);
    std::uint32_t phase = step * static_cast<std::uint32_t>(start);
    for (int i = start; i < std::min(end, until); ++i) {
      if (i >= from) o[i] += gain * (wave[phase >> kShift] * g);
      phase += step;
      g += dg;
    }
  }
}

// Percussion, made once per piece and laid down wherever it falls.
Buffer KickDrum() {
  const int n = kRate * 18 / 100;
  Buffer out(static_cast<std::size_t>(n));
  const float* table = SineTable().data();
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 45.0f + 85.0f * std::exp(-t * 30.0f);
    phase += f / kRate;
    phase -= std::floor(phase);
    out[static_cast<std::size_t>(i)] =
        table[static_cast<int>(phase * kTableSize) & (kTableSize - 1)] * std::exp(-t * 16.0f);
  }
  return out;
}

// Noise through a one-pole filter: brightness 1 keeps the hiss, lower is duller; highPass
// takes the body out for a hat.
Buffer NoiseHit(float seconds, float decayPerSecond, float brightness, bool highPass,
                std::uint32_t seed) {
  const int n = static_cast<int>(seconds * kRate);
  Buffer out(static_cast<std::size_t>(n));
  std::uint32_t x = seed;
  float low = 0, level = 1;
  const float fall = std::exp(-decayPerSecond / kRate);
  for (int i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
    low += brightness * (white - low);
    out[static_cast<std::size_t>(i)] = (highPass ? white - low : low) * level;
    level *= fall;
  }
  return out;
}

// One sound of a piece: a note of an instrument or a percussion hit, from sample `at`, cut at
// sample `end` (a bar's end, the piece's).
struct Event {
  int at = 0;
  int end = 0;
  float gain = 1;
  bool lead = false;               // the tune, which gets the echo
  const Timbre* timbre = nullptr;  // a note ...
  std::uint32_t step = 0;          // its phase step a sample
  int samples = 0;                 // how long it is held
  const Buffer* hit = nullptr;     // ... or percussion
  int Length() const {
    return hit ? static_cast<int>(hit->size())
               : samples + std::max(1, static_cast<int>(timbre->release * kRate));
  }
};

// A piece as a score of sounds, not as samples: a reader plays it a stretch at a time.
struct Piece {
  std::vector<Event> events;  // by their start
  std::vector<std::unique_ptr<Buffer>> hits;
  int frames = 0;
  int echoDelay = 0;
  float echo = 0;
  float level = 1;  // brings the loudest sample to 0.85
};

// A piece (or one bar of it) being written: a grid of eighth notes on which notes and hits
// are laid.
class Score {
 public:
  // tailSeconds leaves room after the last bar for notes still ringing.
  Score(float beatsPerMinute, int bars, float tailSeconds = 0)
      : eighth_(static_cast<int>(std::lround(60.0 / beatsPerMinute / 2 * kRate))),
        length_(eighth_ * 8 * bars + static_cast<int>(tailSeconds * kRate)) {}

  int Eighth() const { return eighth_; }

  // A note `length` eighths long from eighth `at`.
  void Note(const Timbre& t, int midi, int at, int length, float gain, bool lead = false) {
    if (midi <= 0 || length <= 0) return;
    Event e;
    e.timbre = &t;
    e.step =
        static_cast<std::uint32_t>(engine::AudioSynth::NoteFrequency(midi) / kRate * 4294967296.0);
    e.samples = length * eighth_ - eighth_ / 16;
    e.lead = lead;
    Lay(e, at * eighth_, gain);
  }
  void Hit(const Buffer& sound, int at, float gain, int nudge = 0) {
    Event e;
    e.hit = &sound;
    Lay(e, at * eighth_ + nudge, gain);
  }
  // A bar's sounds laid from eighth `at` on, cut where the bar ends.
  void Bar(const Score& bar, int at) {
    for (Event e : bar.events_) {
      const int offset = at * eighth_;
      e.at += offset;
      e.end = std::min(e.end + offset, length_);
      if (e.at < length_) events_.push_back(e);
    }
  }
  std::vector<Event> Take() {
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    return std::move(events_);
  }

 private:
  void Lay(Event e, int at, float gain) {
    if (at < 0 || at >= length_) return;
    e.at = at;
    e.end = std::min(length_, at + e.Length());
    e.gain = gain;
    events_.push_back(e);
  }

  int eighth_;
  int length_;
  std::vector<Event> events_;
};

// Plays a piece from its score. Each stretch adds up the sounds that ring in it (in the score's
// order, so every sample is the same sum however the stretches fall), echoes the tune a dotted
// eighth later, levels and fades the ends.
class PieceReader final : public engine::AudioClipReader {
 public:
  // level false leaves the piece as it adds up (to find its loudest sample).
  PieceReader(std::shared_ptr<const Piece> piece, bool level = true)
      : piece_(std::move(piece)),
        level_(level),
        echoes_(static_cast<std::size_t>(std::max(1, piece_->echoDelay)), 0.0f) {
    ringing_.reserve(piece_->events.size());  // the device's thread never allocates
  }

  void Rewind() override {
    at_ = 0;
    next_ = 0;
    ringing_.clear();
    std::fill(echoes_.begin(), echoes_.end(), 0.0f);
  }

  void Read(std::span<float> out) override {
    for (std::size_t done = 0; done < out.size();) {
      const std::size_t n = std::min(out.size() - done, lead_.size());
      Stretch(out.subspan(done, n));
      done += n;
    }
  }

 private:
  void Stretch(std::span<float> out) {
    const Piece& p = *piece_;
    const int from = at_;
    const int to = from + static_cast<int>(out.size());
    at_ = to;
    std::fill(out.begin(), out.end(), 0.0f);
    if (from >= p.frames) return;
    std::span<float> lead(lead_.data(), out.size());
    std::fill(lead.begin(), lead.end(), 0.0f);
    while (next_ < p.events.size() && p.events[next_].at < to)
      ringing_.push_back(static_cast<int>(next_++));
    for (int index : ringing_) {
      const Event& e = p.events[static_cast<std::size_t>(index)];
      const int a = std::max(from, e.at), b = std::min(to, e.end);
      if (a >= b) continue;
      std::span<float> into =
          (e.lead ? lead : out)
              .subspan(static_cast<std::size_t>(a - from), static_cast<std::size_t>(b - a));
      if (e.hit) {
        const float* h = e.hit->data() + (a - e.at);
        for (std::size_t i = 0; i < into.size(); ++i) into[i] += e.gain * h[i];
      } else {
        AddNote(*e.timbre, e.step, e.samples, a - e.at, e.gain, into);
      }
    }
    std::erase_if(ringing_,
                  [&](int index) { return p.events[static_cast<std::size_t>(index)].end <= to; });
    const auto delay = static_cast<std::size_t>(p.echoDelay);
    const int edge = std::min(kRate / 50, p.frames / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
      const auto s = static_cast<std::size_t>(from) + i;
      if (s >= static_cast<std::size_t>(p.frames)) {
        out[i] = 0;
        continue;
      }
      float l = lead[i];
      float& echoed = echoes_[s % echoes_.size()];
      if (delay > 0 && s >= delay) l += p.echo * echoed;
      echoed = l;
      float m = out[i] + l;
      if (level_) {
        m *= p.level;
        // A short fade at both ends, so the cut between pieces never clicks.
        const int at = static_cast<int>(s);
        if (at < edge) m *= static_cast<float>(at) / static_cast<float>(edge);
        if (at >= p.frames - edge)
          m *= static_cast<float>(p.frames - 1 - at) / static_cast<float>(edge);
      }
      out[i] = m;
    }
  }

  std::shared_ptr<const Piece> piece_;
  bool level_;
  int at_ = 0;
  std::size_t next_ = 0;       // the first event not yet started
  std::vector<int> ringing_;   // events started, not yet over, in the score's order
  std::vector<float> echoes_;  // the tune's last echoDelay samples, echo and all
  std::array<float, 1024> lead_{};
};

// The score is written once; its loudest sample is found by playing it through once, unlevelled.
std::shared_ptr<const Piece> Finish(std::shared_ptr<Piece> piece, int eighth, float echo,
                                    int frames) {
  piece->frames = frames;
  piece->echoDelay = eighth * 3;
  piece->echo = echo;
  PieceReader reader(piece, false);
  std::array<float, 4096> stretch{};
  float peak = 0;
  for (int done = 0; done < frames; done += static_cast<int>(stretch.size())) {
    reader.Read(stretch);
    for (float v : stretch) peak = std::max(peak, std::fabs(v));
  }
  piece->level = peak > 0 ? 0.85f / peak : 1.0f;
  return piece;
}

const Buffer& Keep(Piece& piece, Buffer sound) {
  piece.hits.push_back(std::make_unique<Buffer>(std::move(sound)));
  return *piece.hits.back();
}

struct Step {
  int midi;  // 0 rests
  int eighths;
};

// Lays a melody from eighth `at` on; returns where it ended.
int Melody(Score& score, const Timbre& t, std::span<const Step> steps, int at, float gain,
           bool lead) {
  for (const Step& s : steps) {
    score.Note(t, s.midi, at, s.eighths, gain, lead);
    at += s.eighths;
  }
  return at;
}

// A chord by its root (in the bass octave) and whether it is minor.
struct Chord {
  int root;
  bool minor;
  int Third() const { return root + (minor ? 3 : 4); }
  int Fifth() const { return root + 7; }
};

constexpr int C = 48, D = 50, E = 52, F = 53, G = 55, A = 57;

// Lays each bar's accompaniment under the tune, eight steps a bar; a chord's bar is made once
// and reused wherever the chord comes back.
template <class MakeBar>
void LayBars(Score& score, std::span<const Chord> bars, MakeBar makeBar) {
  std::map<int, Score> made;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Chord c = bars[i];
    auto it = made.find(c.root * 2 + c.minor);
    if (it == made.end()) it = made.emplace(c.root * 2 + c.minor, makeBar(c)).first;
    score.Bar(it->second, static_cast<int>(i) * 8);
  }
}

// "Meadow March": bright C major at 120 beats a minute, 16 bars (32 s). A flute over a bouncing
// bass, off-beat chord stabs, kick and clap with light hats.
std::shared_ptr<const Piece> MeadowMarch(int frames) {
  constexpr Chord bars[16] = {{C, false}, {G, false}, {A, true},  {F, false},
                              {C, false}, {G, false}, {F, false}, {G, false},
                              {A, true},  {F, false}, {C, false}, {G, false},
                              {F, false}, {G, false}, {C, false}, {G, false}};
  constexpr Step tune[] = {
      {76, 2}, {79, 1}, {76, 1}, {74, 2}, {72, 2},  // C
      {74, 1}, {74, 1}, {79, 2}, {71, 2}, {74, 2},  // G
      {72, 2}, {76, 1}, {81, 1}, {79, 2}, {76, 2},  // Am
      {77, 1}, {76, 1}, {74, 1}, {72, 1}, {69, 4},  // F
      {76, 2}, {79, 1}, {84, 1}, {83, 2}, {79, 2},  // C
      {81, 1}, {79, 1}, {77, 1}, {76, 1}, {74, 4},  // G
      {72, 2}, {77, 2}, {81, 2}, {79, 1}, {77, 1},  // F
      {76, 2}, {74, 2}, {71, 2}, {0, 2},            // G
      {81, 3}, {79, 1}, {76, 2}, {72, 2},           // Am
      {77, 2}, {81, 2}, {84, 2}, {81, 2},           // F
      {79, 3}, {76, 1}, {79, 2}, {84, 2},           // C
      {83, 1}, {81, 1}, {79, 1}, {77, 1}, {74, 4},  // G
      {81, 2}, {77, 1}, {81, 1}, {84, 2}, {81, 2},  // F
      {83, 2}, {79, 1}, {83, 1}, {86, 2}, {83, 2},  // G
      {84, 4}, {79, 2}, {76, 2},                    // C
      {74, 2}, {79, 2}, {74, 1}, {71, 1}, {67, 2},  // G, back to the top
  };
  auto piece = std::make_shared<Piece>();
  const Buffer& kick = Keep(*piece, KickDrum());
  const Buffer& clap = Keep(*piece, NoiseHit(0.14f, 28, 0.5f, false, 91));
  const Buffer& hat = Keep(*piece, NoiseHit(0.04f, 110, 0.6f, true, 17));
  // Bars over the same chord sound the same under the tune: each is made once.
  auto accompaniment = [&](Chord c) {
    Score bar(120, 1, 0.3f);
    // R . R R' 5 . R 5: the bass bounces on the root with an octave and a fifth.
    const Step bass[] = {{c.root - 12, 2},    {c.root - 12, 1}, {c.root, 1},
                         {c.Fifth() - 12, 2}, {c.root - 12, 1}, {c.Fifth() - 12, 1}};
    Melody(bar, kBass, bass, 0, 0.42f, false);
    for (int beat = 0; beat < 4; ++beat) {
      for (int note : {c.root + 12, c.Third() + 12, c.Fifth() + 12})
        bar.Note(kStab, note, beat * 2 + 1, 1, 0.07f);
    }
    bar.Hit(kick, 0, 0.55f);
    bar.Hit(kick, 4, 0.5f);
    bar.Hit(clap, 2, 0.16f);
    bar.Hit(clap, 6, 0.16f);
    for (int e = 0; e < 8; ++e) bar.Hit(hat, e, e % 2 ? 0.05f : 0.08f);
    return bar;
  };
  Score score(120, 16);
  Melody(score, kFlute, tune, 0, 0.32f, true);
  LayBars(score, bars, accompaniment);
  piece->events = score.Take();
  return Finish(std::move(piece), score.Eighth(), 0.22f, frames);
}

// "Evening Camp": a calm A minor at 84 beats a minute, 12 bars (about 34 s). Bells over a
// harp's broken chords and a soft bass; a kick on the one, a rim on the three, a quiet shaker.
std::shared_ptr<const Piece> EveningCamp(int frames) {
  constexpr Chord bars[12] = {{A, true}, {F, false}, {C, false}, {G, false},
                              {A, true}, {F, false}, {C, false}, {G, false},
                              {D, true}, {A, true},  {F, false}, {E, false}};
  constexpr Step tune[] = {
      {76, 2}, {81, 2}, {79, 1}, {76, 1}, {72, 2},  // Am
      {72, 3}, {74, 1}, {72, 2}, {69, 2},           // F
      {67, 2}, {72, 2}, {76, 2}, {79, 2},           // C
      {74, 6}, {0, 2},                              // G
      {76, 2}, {81, 2}, {83, 1}, {81, 1}, {79, 2},  // Am
      {81, 3}, {79, 1}, {77, 2}, {72, 2},           // F
      {76, 2}, {79, 2}, {84, 2}, {83, 1}, {79, 1},  // C
      {74, 4}, {71, 2}, {74, 2},                    // G
      {77, 2}, {81, 2}, {86, 2}, {84, 2},           // Dm
      {84, 3}, {83, 1}, {81, 4},                    // Am
      {81, 2}, {77, 2}, {72, 2}, {77, 2},           // F
      {80, 4}, {76, 2}, {71, 2},                    // E, back to the top
  };
  auto piece = std::make_shared<Piece>();
  const Buffer& kick = Keep(*piece, KickDrum());
  const Buffer& rim = Keep(*piece, NoiseHit(0.06f, 60, 0.8f, true, 53));
  const Buffer& shaker = Keep(*piece, NoiseHit(0.05f, 70, 0.9f, true, 29));
  auto accompaniment = [&](Chord c) {
    Score bar(84, 1, 0.4f);
    bar.Note(kSoftBass, c.root - 12, 0, 6, 0.4f);
    bar.Note(kSoftBass, c.Fifth() - 12, 6, 2, 0.3f);
    // The harp climbs the chord and comes back down: 1 5 8 10 12 10 8 5.
    const int harp[8] = {c.root,         c.Fifth(),      c.root + 12, c.Third() + 12,
                         c.Fifth() + 12, c.Third() + 12, c.root + 12, c.Fifth()};
    for (int e = 0; e < 8; ++e) bar.Note(kHarp, harp[e], e, 2, 0.11f);
    bar.Hit(kick, 0, 0.38f);
    bar.Hit(rim, 4, 0.09f);
    for (int e = 0; e < 8; ++e) bar.Hit(shaker, e, e % 2 ? 0.03f : 0.045f, kRate / 200);
    return bar;
  };
  Score score(84, 12);
  Melody(score, kBell, tune, 0, 0.3f, true);
  LayBars(score, bars, accompaniment);
  piece->events = score.Take();
  return Finish(std::move(piece), score.Eighth(), 0.3f, frames);
}

struct PieceInfo {
  const char* name;
  float beatsPerMinute;
  int bars;
  std::shared_ptr<const Piece> (*compose)(int frames);
  int Frames() const {
    return static_cast<int>(std::lround(60.0 / beatsPerMinute / 2 * kRate)) * 8 * bars;
  }
};

const PieceInfo kPieces[] = {{"Meadow March", 120, 16, &MeadowMarch},
                             {"Evening Camp", 84, 12, &EveningCamp}};

// Writing a piece's score and finding its loudest sample takes tens of milliseconds, too long
// for the main thread: the first time any piece is wanted, every piece is written on a thread
// of its own (where the platform has no threads, each when it is first played) and kept for the
// rest of the run. A score is a few hundred sounds, not samples: the samples are made only as
// a piece plays, a stretch at a time, by the reader of whoever plays it.
std::vector<std::shared_future<std::shared_ptr<const Piece>>>& Compositions() {
  // The tables exist before the compositions, so they are destroyed after them: a run that ends
  // while a piece is still being written waits for it (the last future joins its thread)
  // before the tables go.
  WaveTable(kFlute);
  static std::once_flag started;
  static std::vector<std::shared_future<std::shared_ptr<const Piece>>> pieces;
  std::call_once(started, [] {
    const auto launch =
        engine::platform::Background().HasThreads() ? std::launch::async : std::launch::deferred;
    for (const PieceInfo& p : kPieces)
      pieces.push_back(std::async(launch, [&p] { return p.compose(p.Frames()); }).share());
  });
  return pieces;
}

}  // namespace

void ComposeGameMusic() {
  // A run nobody hears (headless) composes nothing: the player plays the pieces by length.
  if (engine::AudioSystem::MixingNow()) Compositions();
}

std::vector<engine::AudioClipPtr> MakeGameMusic() {
  std::vector<engine::AudioClipPtr> clips;
  for (std::size_t i = 0; i < std::size(kPieces); ++i)
    clips.push_back(engine::AudioClip::CreateStreamed(
        kPieces[i].name, kPieces[i].Frames(), 1, kRate,
        [i]() -> std::unique_ptr<engine::AudioClipReader> {
          return std::make_unique<PieceReader>(Compositions().at(i).get());
        }));
  return clips;
}

engine::AudioSource* AddGameMusic(engine::Scene& scene) {
  engine::SceneObject& o = scene.CreateObject("Music");
  auto* source = o.AddComponent<engine::AudioSource>();
  // Switched back on after the music setting turned it off, the source picks its piece up again.
  source->SetPlayOnAwake(true);
  source->SetVolume(0);
  auto* player = o.AddComponent<vs::QLAmdiendManager>();
  player->clips = MakeGameMusic();
  player->source = source;
  return source;
}

}  // namespace content::game
