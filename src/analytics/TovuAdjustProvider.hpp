#pragma once
// Starts Adjust (install attribution and sessions, which Adjust tracks by itself) and writes
// its callbacks to the log. It listens to every hub event and forwards none of them.
#include <optional>
#include <string>

#include "analytics/IAnalyticsProvider.hpp"
#include "analytics/TovuAnalytics.hpp"
#include "services/analytics/AdjustSdk.hpp"

namespace tovu {

class TovuAdjustProvider : public IAnalyticsProvider {
 public:
  static constexpr const char* TAG = "TovuFacebookAnalyticsProvider";
  static constexpr const char* LogTag = "[TovuAdjustProvider] loading: ";
  static constexpr const char* LogColor = "#1a73a3";

  TovuAdjustProvider();
  void Initialize(bool consent) override;
  const std::string& Token() const { return _token; }

  // Start-up hook: writes its line; the factory is added by the composition root.
  static void SubsystemRegistration();
  // The loader's factory, made once.
  static const AnalyticsFactory& Factory();

  static void RegisterEvents();
  static void UnregisterEvents();

  static void Log(const std::string& message);
  static void AttributionChangedCallback(const services::AdjustAttribution& attribution);
  static void EventSuccessCallback(const services::AdjustEventSuccess& data);
  static void EventFailureCallback(const services::AdjustEventFailure& data);
  static void SessionSuccessCallback(const services::AdjustSessionSuccess& data);
  static void SessionFailureCallback(const services::AdjustSessionFailure& data);
  static void DeferredDeeplinkCallback(const std::optional<std::string>& deeplink);

 private:
  static void OnGameStarted(const std::string& levelNumber, const TovuAnalytics::Properties& p);
  static void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                             const TovuAnalytics::Properties& p);
  static void TrackCustomValueEvent(const std::string& eventName, float value);
  static void TrackCustomEvent(const std::string& eventName);
  static void TovuAnalyticsOnOnTrackCustomEventWithProperties(const std::string& eventName,
                                                              const EventProperties& properties);
  static void TovuAnalyticsOnOnAppPauseEvent();
  static void TovuAnalyticsOnOnAppResumeEvent();
  static void TovuAnalyticsOnOnTrackProgressEvent(TovuAnalytics::ProgressEvent progressEvent);

  std::string _token;
  bool templateMade_ = false;  // the settings' Adjust object, made at the first start
};

}  // namespace tovu
