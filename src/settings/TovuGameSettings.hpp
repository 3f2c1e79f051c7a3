#pragma once
// The framework's settings singleton: it loads the "TovuGameSettings" asset on its first frame,
// fetches the remote configuration and refreshes it every five minutes, and answers typed
// lookups by key with the caller's default. On top: the A/B group, the store version check and
// the outside links. ConfigUpdated is raised on the first frame and after every fetch.
//
// The remote-configuration service is installed by the composition root; without one the
// settings use a desktop service with no address (cached values or defaults).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/TovuSingleton.hpp"
#include "engine/Event.hpp"
#include "engine/Math.hpp"
#include "engine/RunState.hpp"
#include "engine/Task.hpp"
#include "services/remoteconfig/IRemoteConfigService.hpp"
#include "settings/TovuGameSettingsSo.hpp"

namespace tovu {

class TovuGameSettings : public TovuSingleton<TovuGameSettings> {
 public:
  static constexpr const char* LogTag = "TovuGameSettings";
  static constexpr const char* AbGroupKey = "tovu.ABGroup";
  static constexpr const char* DefaultAbGroup = "U";
  static constexpr double RefetchMilliseconds = 300000;  // game time

  // Kept by the engine's resources for the run; not owned here. Null until loaded.
  TovuGameSettingsSo* tovuGameSettingsSo = nullptr;
  // Raised by the splash once its logo or video is on screen; the loader waits for it.
  bool splashScreenLoaded = false;

  // The run's (engine/RunState.hpp): its handlers end with the engine.
  struct ConfigUpdatedKey;
  static constexpr engine::RunEvent<ConfigUpdatedKey> ConfigUpdated{};

  // The service every later settings instance of this engine run talks to.
  static void SetRemoteConfigService(std::shared_ptr<services::IRemoteConfigService> service);
  // The installed service, or (made on first use) a desktop one with no address.
  static std::shared_ptr<services::IRemoteConfigService> RemoteConfigService();

  bool IsPortalAndroid() const { return Settings().isPortalAndroid; }
  engine::Color SplashScreenColor() const { return Settings().splashScreenColor; }
  std::string AppVersion() const;
  // Is a newer version of the app published for this platform?
  bool HasNewAppVersion() const;
  std::string AssignmentID() const { return Service().AssignmentId(); }
  std::string EnvironmentID() const { return Service().EnvironmentId(); }
  services::ConfigRequestStatus RequestStatus() const { return Service().RequestStatus(); }

  bool GetBool(std::string_view key, bool defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  std::string GetJson(std::string_view key, std::string_view defaultValue) const;
  bool HasKey(std::string_view key) const;
  std::vector<std::string> GetKeys() const;

  // The link's remote override, or the asset's own link.
  std::string GetUrl(TovuGameSettingsSo::UrlType type) const;
  std::string AbGroup() const;

  // Starts a fetch unless one started here is still running.
  void FetchConfigs();
  bool FetchInProgress() const { return _fetchConfigsStarted; }

  void Start() override;
  void OnDestroy() override;

 private:
  void FetchCompleted(const services::ConfigResponse& response);
  static engine::Task<> FetchAgainLater(std::weak_ptr<services::IRemoteConfigService> service);
  // The asset, or the asset's defaults while there is none.
  const TovuGameSettingsSo& Settings() const;
  services::IRemoteConfigService& Service() const;

  bool _fetchConfigsStarted = false;
  std::shared_ptr<services::IRemoteConfigService> _service;  // the one subscribed to
  engine::Subscription _fetchCompleted;  // after _service, so it ends while the service lives
  // The service belongs to one engine run: its answers go to that run's dispatcher.
  static constexpr engine::RunValue<std::shared_ptr<services::IRemoteConfigService>,
                                    TovuGameSettings>
      _sService{};
};

}  // namespace tovu
