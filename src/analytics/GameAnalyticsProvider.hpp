#pragma once
// Turns the hub's level events into GameAnalytics progression events and its custom events
// into design events, through TovuGameAnalyticsWrapper.
#include <string>

#include "analytics/IAnalyticsProvider.hpp"
#include "analytics/TovuAnalytics.hpp"

namespace tovu {

class GameAnalyticsProvider : public IAnalyticsProvider {
 public:
  static constexpr const char* TAG = "GameAnalyticsProvider";

  GameAnalyticsProvider();
  void Initialize(bool consent) override;

  static void SubsystemRegistration();
  static const AnalyticsFactory& Factory();
  static void RegisterEvents();
  static void UnregisterEvents();

 private:
  // The handler signatures must match the argument lists of the hub's events, or the subscriptions
  // do not compile.
  static void OnGameStarted(const std::string& levelNumber, const TovuAnalytics::Properties& p);
  static void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                             const TovuAnalytics::Properties& p);
  static void TrackCustomValueEvent(const std::string& eventName, float value);
  static void TrackCustomEvent(const std::string& eventName);
  static void TovuAnalyticsOnOnAppPauseEvent();
  static void TovuAnalyticsOnOnAppResumeEvent();
  static void TovuAnalyticsOnOnTrackProgressEvent(TovuAnalytics::ProgressEvent progressEvent);

  bool templateMade_ = false;  // the settings' GameAnalytics object, made at the first start
};

}  // namespace tovu
