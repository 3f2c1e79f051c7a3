/*
 * Keeps the settings toggles, the stored values and the running game in step. A toggle change
 * reaches a private handler, which calls the matching Turn method; that reads the toggle's state
 * and hands it to a Set method, which applies and saves it. The handlers must be attached before
 * the stored values are loaded, because loading applies them by way of the toggles.
 */
#include "game/settings/VSSettings.hpp"

#include <string>

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/gameplay/VSHaptics.hpp"
#include "game/ui/VSUIToggle.hpp"

namespace vs {

namespace {

// Without a store the value is dropped silently; the caller's change still holds for this run.
void Save(const char* key, bool value) {
  if (auto* store = engine::Engine::CurrentStore()) store->SaveBool(key, value);
}

// A key not saved yet and a missing store both read as on, so a first run starts with everything
// enabled.
bool Load(const char* key) {
  auto* store = engine::Engine::CurrentStore();
  return store ? store->LoadBool(key, true) : true;
}

void Set(const engine::Ref<VSUIToggle>& toggle, bool value, const char* what) {
  if (toggle)
    toggle->SetCurrentState(value);
  else
    engine::Log::Warning(std::string("VSSettings: no ") + what +
                         " toggle, the stored setting is not shown");
}

}  // namespace

void VSSettings::Start() {
  Subscribe(true);
  LoadSettings();
}

// The handlers are bound to this component, so they must be off the toggles before it goes.
void VSSettings::OnDestroy() { Subscribe(false); }

// The flag makes a repeated call do nothing, so one change is not handled twice. The handlers are
// built anew on each call; removal relies on binding the same method and object as when they were
// added.
void VSSettings::Subscribe(bool on) {
  if (subscribed_ == on) return;
  subscribed_ = on;
  using Handler = VSUIToggle::MyIntEvent::Handler;
  const Handler music = Handler::Bind<&VSSettings::OnMusicToggled>(this);
  const Handler vibration = Handler::Bind<&VSSettings::OnVibrationToggled>(this);
  const Handler sounds = Handler::Bind<&VSSettings::OnAllSoundsToggled>(this);
  if (on) {
    if (toggleMusic) toggleMusic->OnValueChanged += music;
    if (vibrationToggle) vibrationToggle->OnValueChanged += vibration;
    if (allSoundsToggle) allSoundsToggle->OnValueChanged += sounds;
  } else {
    if (toggleMusic) toggleMusic->OnValueChanged -= music;
    if (vibrationToggle) vibrationToggle->OnValueChanged -= vibration;
    if (allSoundsToggle) allSoundsToggle->OnValueChanged -= sounds;
  }
}

void VSSettings::LoadSettings() {
  Set(toggleMusic, Load(kMusicKey), "music");
  Set(allSoundsToggle, Load(kSoundKey), "all-sounds");
  Set(vibrationToggle, Load(kVibrationKey), "vibration");
}

// Without a toggle there is no state to read, so the stored value stays as it was.
void VSSettings::TurnMusicOnOff() {
  if (toggleMusic) SetIsMusic(toggleMusic->CurrentState());
}

void VSSettings::TurnVibrationOnOff() {
  if (vibrationToggle) SetIsVibrationOn(vibrationToggle->CurrentState());
}

void VSSettings::TurnOffOnAllSounds() {
  if (allSoundsToggle) SetIsSound(allSoundsToggle->CurrentState());
}

// The choice is stored even when no music source is assigned.
void VSSettings::SetIsMusic(bool value) {
  if (musicListener) musicListener->SetEnabled(value);
  Save(kMusicKey, value);
}

void VSSettings::SetIsSound(bool value) {
  // Without an engine there are no listeners to switch and the value is only stored.
  if (engine::Engine::Exists()) {
    for (engine::AudioListener* listener :
         engine::Engine::Get().FindObjectsOfType<engine::AudioListener>()) {
      listener->SetEnabled(value);
      // The music follows: switching every sound off silences the music toggle too.
      if (toggleMusic) toggleMusic->SetCurrentState(value);
    }
  }
  Save(kSoundKey, value);
}

void VSSettings::SetIsVibrationOn(bool value) {
  engine::Log::Info(std::string("Vibration: ") + (value ? "True" : "False") + " ");
  VSHaptics::SetEnabled(value);
  Save(kVibrationKey, value);
}

}  // namespace vs
