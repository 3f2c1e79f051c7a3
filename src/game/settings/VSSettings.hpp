#pragma once
// The settings panel's logic: the music, all-sounds and vibration switches. Each toggle's
// change applies its setting and stores it; on the first frame the stored settings are put
// back on the toggles, which applies them all again. The component must sit on an object that
// is active at the scene's start (the panel itself starts hidden).
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine {
class AudioSource;
}

namespace vs {

class VSUIToggle;

class VSSettings : public engine::Component {
 public:
  static constexpr const char* kMusicKey = "isMusic";
  static constexpr const char* kSoundKey = "isSound";
  static constexpr const char* kVibrationKey = "isVibro";

  engine::Ref<VSUIToggle> toggleMusic;
  engine::Ref<VSUIToggle> vibrationToggle;
  engine::Ref<VSUIToggle> allSoundsToggle;
  engine::Ref<engine::AudioSource> musicListener;
  std::vector<engine::Ref<engine::AudioSource>> allSounds;  // kept for the panel's authors

  // Write-only settings: each applies and stores its value.
  void SetIsMusic(bool value);
  void SetIsSound(bool value);
  void SetIsVibrationOn(bool value);

  // Each applies its toggle's current state.
  void TurnMusicOnOff();
  void TurnVibrationOnOff();
  void TurnOffOnAllSounds();
  // Puts the stored settings (all on by default) back on the toggles: music, sounds, vibration.
  void LoadSettings();

  void Start() override;
  void OnDestroy() override;

 private:
  void OnMusicToggled(bool) { TurnMusicOnOff(); }
  void OnVibrationToggled(bool) { TurnVibrationOnOff(); }
  void OnAllSoundsToggled(bool) { TurnOffOnAllSounds(); }
  void Subscribe(bool on);
  bool subscribed_ = false;
};

}  // namespace vs
