#pragma once
// The audio system: once a frame, after the animators, it moves every playing source on by the
// frame's real time, ends clips that ran out, keeps the device's voices at the right level (no
// enabled listener means silence) and records what was heard for spectra. The model is the same
// on every backend, so a headless run keeps the same playback times as a run with sound.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/audio/AudioBackend.hpp"
#include "engine/audio/AudioRing.hpp"
#include "engine/audio/FrequencyBands.hpp"

namespace engine {

class AudioSource;
class AudioListener;

// Device: the engine's mixer on the platform's sound output.
enum class AudioBackendKind { Silent, Device };

class AudioSystem : public EngineSystem {
 public:
  static constexpr int kOutputRate = 44100;

  // Device falls back to the silent backend when the platform opens no sound output at all (the
  // desktop first tries its sound library's dummy driver).
  explicit AudioSystem(AudioBackendKind kind = AudioBackendKind::Silent);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The running engine's audio system, or null.
  static AudioSystem* Current();

  void LateFrame() override;
  // Moves everything on by seconds of playback (LateFrame passes the frame's real time).
  void Advance(float seconds);

  // Off: nobody can hear this run (the silent backend of a headless run), so sources keep
  // their playback times but no samples are made or mixed, and clips are not loaded to play.
  // Spectra and output data then read silence. On by default.
  void SetMixing(bool on) { mixing_ = on; }
  bool Mixing() const { return mixing_; }
  // The running engine's setting; true without an audio system.
  static bool MixingNow();

  std::string BackendName() const { return backend_->Name(); }
  AudioBackend& Backend() { return *backend_; }
  // Some listener is enabled in an active object.
  bool Listening() const { return listeners_ > 0; }
  int SourceCount() const;

  // Everything heard lately (silence without a listener), like AudioSource's.
  void GetOutputSpectrumData(std::span<float> samples, int channel, FFTWindow window) const;
  void GetOutputData(std::span<float> samples, int channel) const;

  // Shared by sources and the system: checks the request, logs what is wrong (naming who
  // asked), fills samples (zeros on a bad request).
  static void SpectrumOf(const AudioRing& ring, std::span<float> samples, int channel,
                         FFTWindow window, const std::string& who);
  static void OutputOf(const AudioRing& ring, std::span<float> samples, int channel,
                       const std::string& who);

 private:
  friend class AudioSource;
  friend class AudioListener;
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void ListenerOn() { ++listeners_; }
  void ListenerOff() { --listeners_; }

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  int listeners_ = 0;
  bool mixing_ = true;
  double pending_ = 0;  // fraction of a model sample carried to the next frame
  AudioRing output_;
  std::vector<float> mixLeft_, mixRight_;
};

}  // namespace engine
