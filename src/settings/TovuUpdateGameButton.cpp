/*
 * Opens the update link for the running platform, but only once the version check has found a
 * newer version; otherwise the click does nothing.
 */
#include "settings/TovuUpdateGameButton.hpp"

#include "engine/Application.hpp"
#include "settings/TovuGameSettings.hpp"

namespace tovu {

void TovuUpdateGameButton::OpenUpdate() {
  if (!TovuGameSettings::HasInstance()) return;
  const TovuGameSettings& settings = *TovuGameSettings::Instance();
  if (!settings.HasNewAppVersion()) return;
  using engine::Application;
  using UrlType = TovuGameSettingsSo::UrlType;
  // Follows the platform choice in HasNewAppVersion, so the link matches the version key compared
  // there; change both together.
  const auto platform = Application::Platform();
  // The opener takes only http and https, whatever the remote configuration says.
  if (platform == engine::RuntimePlatform::IPhonePlayer)
    Application::OpenUrl(settings.GetUrl(UrlType::UpdateIos));
  else if ((platform == engine::RuntimePlatform::Android && !settings.IsPortalAndroid()) ||
           Application::IsEditor())
    Application::OpenUrl(settings.GetUrl(UrlType::UpdateAndroid));
}

}  // namespace tovu
