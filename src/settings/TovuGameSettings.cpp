#include "settings/TovuGameSettings.hpp"

#include "core/LmMainThreadDispatcher.hpp"
#include "core/TovuLog.hpp"
#include "engine/Application.hpp"
#include "engine/Resources.hpp"
#include "engine/Waits.hpp"
#include "services/remoteconfig/DesktopRemoteConfig.hpp"
#include "services/remoteconfig/RemoteConfigValues.hpp"
#include "settings/TovuVersionCheck.hpp"

namespace tovu {

namespace {
using Delegate = engine::Delegate<void(const services::ConfigResponse&)>;
}

void TovuGameSettings::SetRemoteConfigService(
    std::shared_ptr<services::IRemoteConfigService> service) {
  _sService = std::move(service);
}

std::shared_ptr<services::IRemoteConfigService> TovuGameSettings::RemoteConfigService() {
  if (!*_sService)
    _sService = std::make_shared<services::DesktopRemoteConfig>(std::string(),
                                                                LmMainThreadDispatcher::Poster());
  return *_sService;
}

// Before Start the member is null and the shared service answers. The reference stays valid after
// the temporary pointer is gone because _sService holds the same object.
services::IRemoteConfigService& TovuGameSettings::Service() const {
  return _service ? *_service : *RemoteConfigService();
}

// Lets lookups work before the asset is loaded and after a failed load, so callers need no null
// check.
const TovuGameSettingsSo& TovuGameSettings::Settings() const {
  static const TovuGameSettingsSo defaults;
  return tovuGameSettingsSo ? *tovuGameSettingsSo : defaults;
}

void TovuGameSettings::Start() {
  TovuSingleton::Start();
  tovuGameSettingsSo = engine::Resources::Load<TovuGameSettingsSo>(TovuGameSettingsSo::AssetName);
  if (!tovuGameSettingsSo) {
    TovuLog::LogError(LogTag, "TovuSettings Not Loaded == null");
    // The splash cannot know what to open after it: a stop with the reason, never a splash
    // that spins for ever.
    std::string problem = engine::Resources::Problem(TovuGameSettingsSo::AssetName);
    if (problem.empty())
      problem = "Settings asset \"" + std::string(TovuGameSettingsSo::AssetName) + "\" is missing";
    engine::Application::StopWithError(problem);
  }
  _service = RemoteConfigService();
  _fetchCompleted =
      _service->fetchCompleted.Subscribe(Delegate::Bind<&TovuGameSettings::FetchCompleted>(this));
  FetchConfigs();
  TovuLog::Log(LogTag, "AppVersion:" + AppVersion());
  ConfigUpdated.Invoke();
}

void TovuGameSettings::OnDestroy() {
  TovuSingleton::OnDestroy();
  // The delegate is bound to this object, so it must be gone from the service before the object
  // is.
  _fetchCompleted.Reset();
}

void TovuGameSettings::FetchConfigs() {
  if (_fetchConfigsStarted) return;
  // Set before the call, so that a completion raised inside it clears the flag instead of being
  // overwritten.
  _fetchConfigsStarted = true;
  Service().FetchConfigs(services::UserAttributes{}, services::AppAttributes{});
}

void TovuGameSettings::FetchCompleted(const services::ConfigResponse& response) {
  _fetchConfigsStarted = false;
  switch (response.requestOrigin) {
    case services::ConfigOrigin::Default:
      TovuLog::Log(LogTag, "Default values will be returned");
      break;
    case services::ConfigOrigin::Cached:
      TovuLog::Log(LogTag, "Cached values loaded");
      break;
    case services::ConfigOrigin::Remote:
      TovuLog::Log(LogTag, "Remote Values changed");
      TovuLog::Log(LogTag, services::RemoteConfigValues::ConfigJsonForLog(Service().ConfigJson()));
      break;
  }
  ConfigUpdated.Invoke();
  // Every completed fetch books the next one, so the values stay fresh for the whole run.
  FetchAgainLater(_service).Forget();
}

// Static and given a weak pointer, so a pending wait neither touches a destroyed settings object
// nor keeps the service alive. If the service is gone after the wait, the chain ends there.
engine::Task<> TovuGameSettings::FetchAgainLater(
    std::weak_ptr<services::IRemoteConfigService> service) {
  co_await engine::wait::Milliseconds(RefetchMilliseconds);
  if (auto live = service.lock())
    live->FetchConfigs(services::UserAttributes{}, services::AppAttributes{});
}

std::string TovuGameSettings::AppVersion() const { return engine::Application::Version(); }

bool TovuGameSettings::HasNewAppVersion() const {
  const TovuGameSettingsSo& so = Settings();
  // With gameprefix "abc" the iOS key is "abc.tovu.version.ios"; with none it is
  // "tovu.version.ios".
  const std::string prefix = so.gameprefix.empty() ? std::string() : so.gameprefix + ".";
  std::string key;
  const auto platform = engine::Application::Platform();
  if (platform == engine::RuntimePlatform::IPhonePlayer) {
    key = prefix + "tovu.version.ios";
  } else if (platform == engine::RuntimePlatform::Android) {
    if (so.isPortalAndroid) return false;
    key = prefix + "tovu.version.android";
  } else if (engine::Application::IsEditor()) {
    key = prefix + "tovu.version.android";
  } else {
    return false;
  }
  const std::string appVersion = AppVersion();
  // The installed version is the default, so a missing key compares equal and gives false.
  // Installed 1.4.0 against a remote 1.5.0 gives true.
  return TovuVersionCheck::GreaterThan(GetString(key, appVersion), appVersion);
}

bool TovuGameSettings::GetBool(std::string_view key, bool defaultValue) const {
  return Service().GetBool(key, defaultValue);
}
float TovuGameSettings::GetFloat(std::string_view key, float defaultValue) const {
  return Service().GetFloat(key, defaultValue);
}
std::int32_t TovuGameSettings::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return Service().GetInt(key, defaultValue);
}
std::int64_t TovuGameSettings::GetLong(std::string_view key, std::int64_t defaultValue) const {
  return Service().GetLong(key, defaultValue);
}
std::string TovuGameSettings::GetString(std::string_view key, std::string_view defaultValue) const {
  return Service().GetString(key, defaultValue);
}
std::string TovuGameSettings::GetJson(std::string_view key, std::string_view defaultValue) const {
  return Service().GetJson(key, defaultValue);
}
bool TovuGameSettings::HasKey(std::string_view key) const { return Service().HasKey(key); }
std::vector<std::string> TovuGameSettings::GetKeys() const { return Service().GetKeys(); }

std::string TovuGameSettings::GetUrl(TovuGameSettingsSo::UrlType type) const {
  auto [remoteKey, link] = Settings().GetUrl(type);
  return GetString(remoteKey, link);
}

std::string TovuGameSettings::AbGroup() const { return GetString(AbGroupKey, DefaultAbGroup); }

}  // namespace tovu
