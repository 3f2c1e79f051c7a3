#include "settings/TovuHttpOpenButton.hpp"

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "settings/TovuGameSettings.hpp"

namespace tovu {

namespace {
engine::Delegate<void()> HttpOpenHandler(TovuHttpOpenButton* self) {
  return engine::Delegate<void()>::Bind<&TovuHttpOpenButton::OpenUrl>(self);
}
}  // namespace

void TovuHttpOpenButton::OnEnable() {
  if (!button) {
    engine::Log::Error("TovuHttpOpenButton on \"" + Owner().Name() +
                       "\": no button wired; the link cannot be opened");
    return;
  }
  button->onClick += HttpOpenHandler(this);
}

void TovuHttpOpenButton::OnDisable() {
  if (button) button->onClick -= HttpOpenHandler(this);
}

void TovuHttpOpenButton::OpenUrl() {
  if (!TovuGameSettings::HasInstance()) return;
  // The opener refuses anything but http and https, so a remote value cannot run a command.
  engine::Application::OpenUrl(TovuGameSettings::Instance()->GetUrl(type));
}

}  // namespace tovu
