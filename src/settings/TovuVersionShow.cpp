/*
 * Builds the version line and writes it to the text component on the same object, once the
 * settings instance is ready and again on each configuration update. Awake starts a detached task
 * that finds the text, waits for the settings, subscribes and writes; OnDestroy drops the
 * subscription.
 */
#include "settings/TovuVersionShow.hpp"

#include "core/TovuGameCore.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "settings/TovuGameSettings.hpp"

namespace tovu {

namespace {
engine::Delegate<void()> VersionShowHandler(TovuVersionShow* show) {
  return engine::Delegate<void()>::Bind<&TovuVersionShow::UpdateLabel>(show);
}
}  // namespace

// Version 1.2.0 in group A gives "v1.2.0-A  " with two trailing blanks when there is no update and
// the build is not a debug one.
std::string TovuVersionShow::LabelText(const TovuGameSettings& settings) {
  // Both blanks stay even when the notice or the debug mark is empty.
  return "v" + settings.AppVersion() + "-" + settings.AbGroup() + " " +
         (settings.HasNewAppVersion() ? "update available" : "") + " " +
         (TovuGameCore::isDebugBuild ? "debug" : "");
}

void TovuVersionShow::Awake() { Setup(engine::Ref<TovuVersionShow>(this)).Forget(); }

engine::Task<> TovuVersionShow::Setup(engine::Ref<TovuVersionShow> self) {
  self->_text = self->GetComponent<engine::ui::Text>();
  if (!self->_text)
    engine::Log::Error("TovuVersionShow on \"" + self->Owner().Name() +
                       "\": no Text on the object; the version is not shown");
  engine::Task<> settingsReady = TovuGameSettings::WaitInstance();
  co_await settingsReady;
  // The object may be destroyed during the wait, so the reference is tested before any member is
  // touched again.
  if (!self) co_return;
  self->_configUpdated = TovuGameSettings::ConfigUpdated.Subscribe(VersionShowHandler(self.Get()));
  self->UpdateLabel();
}

void TovuVersionShow::OnDestroy() { _configUpdated.Reset(); }

void TovuVersionShow::UpdateLabel() {
  if (!_text || !TovuGameSettings::HasInstance()) return;
  _text->text = LabelText(*TovuGameSettings::Instance());
}

}  // namespace tovu
