#pragma once
// A component that plays clips: one main clip (play, pause, unpause, stop, loop, playback
// time) and any number of one-shots over it. The audio system advances every source once a
// frame in real time (sound does not stop when the game is paused) and ends non-looping
// clips at their length; pausing or stopping the source pauses or stops its one-shots too.
#include <optional>
#include <span>
#include <vector>

#include "engine/Component.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioRing.hpp"
#include "engine/audio/FrequencyBands.hpp"

namespace engine {

class AudioSystem;
class AudioBackend;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  const AudioClipPtr& Clip() const { return clip_; }
  // A new clip stops the one playing (one-shots go on).
  void SetClip(AudioClipPtr clip);
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // kept within 0..1
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  // Plays the clip each time the source comes alive (enabled in an active object).
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Starts the clip from its beginning, loading its data first if needed.
  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Plays the clip once over whatever plays, at volume x volumeScale; leaves Clip and Time alone.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  // Seconds into the main clip (0 when nothing plays).
  float Time() const;
  int TimeSamples() const;
  // Something of this source is sounding (main clip or a one-shot) and it is not paused.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_ && HasVoices(); }

  // What the source played lately (after its volume), channel 0 or 1. samples.size() for a
  // spectrum must be a power of two from 64 to 1024; a bad size or channel is an error line
  // and leaves zeros.
  void GetSpectrumData(std::span<float> samples, int channel, FFTWindow window) const;
  void GetOutputData(std::span<float> samples, int channel) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    AudioClipPtr clip;
    std::shared_ptr<const std::vector<float>> data;  // held so an unload cannot pull it away
    std::unique_ptr<AudioClipWindow> stream;         // a streamed clip's frames instead
    double position = 0;                             // in the clip's frames
    float volumeScale = 1;
    bool loop = false;
    bool ended = false;
    std::int64_t startFrame = -1;  // no time passes for a voice in the frame it started
    int handle = -1;               // the backend's voice, or -1
    float deviceGain = -1;
  };
  bool HasVoices() const { return main_.has_value() || !oneShots_.empty(); }
  std::optional<Voice> MakeVoice(const AudioClipPtr& clip, float volumeScale, bool loop);
  void StopVoice(Voice& v);
  void ReleaseVoice(Voice& v);
  float VoiceGain(const Voice& v) const { return mute_ ? 0.0f : volume_ * v.volumeScale; }
  // Moves every voice on by n model samples and records the last m of them into the ring and
  // into the listener's mix.
  void Advance(std::size_t n, std::size_t m, float listenerGain, std::span<float> mixLeft,
               std::span<float> mixRight);
  void Mix(Voice& v, std::size_t n, std::size_t m, std::span<float> left,
           std::span<float> right) const;
  void SyncGains(float listenerGain);
  bool CheckPlayable(const char* what) const;

  AudioClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  bool paused_ = false;
  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  AudioRing ring_;
  std::size_t silentFor_ = AudioRing::kSize;  // samples of silence already in the ring
  AudioSystem* system_ = nullptr;
};

}  // namespace engine
