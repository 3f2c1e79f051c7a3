#include "analytics/TovuAdjustProvider.hpp"

#include <memory>

#include "core/TovuGameCore.hpp"
#include "core/TovuLog.hpp"
#include "core/TovuRootForSingletons.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/UrlForLog.hpp"
#include "services/analytics/AnalyticsServices.hpp"
#include "settings/TovuGameSettings.hpp"

namespace tovu {

namespace {

// An absent value writes no line at all, while a present but empty one still prints its label.
void LogAdjustValue(const char* text, const std::optional<std::string>& value) {
  if (value) TovuAdjustProvider::Log(text + *value);
}

// Dumps the response on one line. The replace handler swaps invalid UTF-8 for the replacement
// character; the library's default would throw from inside an SDK callback.
void LogAdjustJson(const std::optional<nlohmann::json>& response) {
  if (response)
    TovuAdjustProvider::Log(
        "JsonResponse: " +
        response->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

const char* AdjustTrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// Subscribes on construction, before Initialize has decided whether Adjust runs.
TovuAdjustProvider::TovuAdjustProvider() { RegisterEvents(); }

void TovuAdjustProvider::SubsystemRegistration() { TovuLog::Log(TAG, "SubsystemRegistration"); }

const AnalyticsFactory& TovuAdjustProvider::Factory() {
  static const AnalyticsFactory factory = [] { return std::make_shared<TovuAdjustProvider>(); };
  return factory;
}

void TovuAdjustProvider::RegisterEvents() {
  TovuAnalytics::OnGameStartedEvent += &OnGameStarted;
  TovuAnalytics::OnGameFinishedEvent += &OnGameFinished;
  TovuAnalytics::OnTrackCustomValueEvent += &TrackCustomValueEvent;
  TovuAnalytics::OnTrackCustomEventWithProperties +=
      &TovuAnalyticsOnOnTrackCustomEventWithProperties;
  TovuAnalytics::OnTrackCustomEvent += &TrackCustomEvent;
  TovuAnalytics::OnAppPauseEvent += &TovuAnalyticsOnOnAppPauseEvent;
  TovuAnalytics::OnAppResumeEvent += &TovuAnalyticsOnOnAppResumeEvent;
  TovuAnalytics::OnTrackProgressEvent += &TovuAnalyticsOnOnTrackProgressEvent;
}

// Keep this list in step with RegisterEvents: a handler missing here would stay subscribed after
// removal.
void TovuAdjustProvider::UnregisterEvents() {
  TovuAnalytics::OnGameStartedEvent -= &OnGameStarted;
  TovuAnalytics::OnGameFinishedEvent -= &OnGameFinished;
  TovuAnalytics::OnTrackCustomValueEvent -= &TrackCustomValueEvent;
  TovuAnalytics::OnTrackCustomEventWithProperties -=
      &TovuAnalyticsOnOnTrackCustomEventWithProperties;
  TovuAnalytics::OnTrackCustomEvent -= &TrackCustomEvent;
  TovuAnalytics::OnAppPauseEvent -= &TovuAnalyticsOnOnAppPauseEvent;
  TovuAnalytics::OnAppResumeEvent -= &TovuAnalyticsOnOnAppResumeEvent;
  TovuAnalytics::OnTrackProgressEvent -= &TovuAnalyticsOnOnTrackProgressEvent;
}

void TovuAdjustProvider::Initialize(bool consent) {
  if (!consent) return;
  auto* settings = TovuGameSettings::ExistingInstance();
  const TovuGameSettingsSo* so = settings ? settings->tovuGameSettingsSo : nullptr;
  if (!so) return;
  if (engine::Application::IsEditor() && !so->adjustEnabledInEditor) return;
  if (!so->adjustEnabled) return;
  _token = so->adjustAndroidToken;
  if (_token.empty()) return;

  const bool debug = TovuGameCore::isDebugBuild;
  services::AdjustConfig config(_token, debug ? services::AdjustEnvironment::Sandbox
                                              : services::AdjustEnvironment::Production);
  config.setLogLevel(debug ? services::AdjustLogLevel::Verbose : services::AdjustLogLevel::Error);
  config.setLogDelegate([](const std::string& message) { Log(message); });
  config.setEventSuccessDelegate(&EventSuccessCallback);
  config.setEventFailureDelegate(&EventFailureCallback);
  config.setSessionSuccessDelegate(&SessionSuccessCallback);
  config.setSessionFailureDelegate(&SessionFailureCallback);
  config.setDeferredDeeplinkDelegate(&DeferredDeeplinkCallback);
  config.setAttributionChangedDelegate(&AttributionChangedCallback);
  // Consent given again starts a new session, with the object made the first time.
  if (so->adjustTemplate && engine::Engine::Exists() && !templateMade_) {
    templateMade_ = true;
    if (engine::SceneObject* object = engine::Engine::Get().Instantiate(so->adjustTemplate)) {
      TovuRootForSingletons::Initialize();
      object->GetTransform().SetParent(TovuRootForSingletons::Instance(), true);
    }
  }
  if (auto* sdk = services::AnalyticsServices::Adjust()) sdk->start(config);
}

// The debug filter for every callback sits here, so callers need not test the build themselves.
// The message is still put together before the test.
void TovuAdjustProvider::Log(const std::string& message) {
  if (TovuGameCore::isDebugBuild) TovuLog::Log(LogColor, LogTag, message);
}

// Each attribution field is optional, so the log shows only those that were supplied, under one
// heading line.
void TovuAdjustProvider::AttributionChangedCallback(const services::AdjustAttribution& a) {
  Log("Attribution changed!");
  LogAdjustValue("Tracker name: ", a.trackerName);
  LogAdjustValue("Tracker token: ", a.trackerToken);
  LogAdjustValue("Network: ", a.network);
  LogAdjustValue("Campaign: ", a.campaign);
  LogAdjustValue("Adgroup: ", a.adgroup);
  LogAdjustValue("Creative: ", a.creative);
  LogAdjustValue("Click label: ", a.clickLabel);
  LogAdjustValue("ADID: ", a.adid);
}

void TovuAdjustProvider::EventSuccessCallback(const services::AdjustEventSuccess& data) {
  Log("Event tracked successfully!");
  LogAdjustValue("Message: ", data.Message);
  LogAdjustValue("Timestamp: ", data.Timestamp);
  LogAdjustValue("Adid: ", data.Adid);
  LogAdjustValue("EventToken: ", data.EventToken);
  LogAdjustValue("CallbackId: ", data.CallbackId);
  LogAdjustJson(data.JsonResponse);
}

// Prints the same fields as the success callback, plus WillRetry, which is a plain bool and so is
// written every time.
void TovuAdjustProvider::EventFailureCallback(const services::AdjustEventFailure& data) {
  Log("Event tracking failed!");
  LogAdjustValue("Message: ", data.Message);
  LogAdjustValue("Timestamp: ", data.Timestamp);
  LogAdjustValue("Adid: ", data.Adid);
  LogAdjustValue("EventToken: ", data.EventToken);
  LogAdjustValue("CallbackId: ", data.CallbackId);
  LogAdjustJson(data.JsonResponse);
  Log(std::string("WillRetry: ") + AdjustTrueFalse(data.WillRetry));
}

void TovuAdjustProvider::SessionSuccessCallback(const services::AdjustSessionSuccess& data) {
  Log("Session tracked successfully!");
  LogAdjustValue("Message: ", data.Message);
  LogAdjustValue("Timestamp: ", data.Timestamp);
  LogAdjustValue("Adid: ", data.Adid);
  LogAdjustJson(data.JsonResponse);
}

// Session reports carry no event token or callback id, so fewer lines are written than for an
// event failure.
void TovuAdjustProvider::SessionFailureCallback(const services::AdjustSessionFailure& data) {
  Log("Session tracking failed!");
  LogAdjustValue("Message: ", data.Message);
  LogAdjustValue("Timestamp: ", data.Timestamp);
  LogAdjustValue("Adid: ", data.Adid);
  LogAdjustJson(data.JsonResponse);
  Log(std::string("WillRetry: ") + AdjustTrueFalse(data.WillRetry));
}

void TovuAdjustProvider::DeferredDeeplinkCallback(const std::optional<std::string>& deeplink) {
  Log("Deferred deeplink reported!");
  if (deeplink)
    Log("Deeplink URL: " + engine::UrlForLog(*deeplink));
  else
    Log("Deeplink URL is null!");
}

// Adjust tracks sessions by itself: the hub's events are hooks for later use.
void TovuAdjustProvider::OnGameStarted(const std::string&, const TovuAnalytics::Properties&) {}
void TovuAdjustProvider::OnGameFinished(bool, float, const std::string&,
                                        const TovuAnalytics::Properties&) {}
void TovuAdjustProvider::TrackCustomValueEvent(const std::string&, float) {}
void TovuAdjustProvider::TrackCustomEvent(const std::string&) {}
void TovuAdjustProvider::TovuAnalyticsOnOnTrackCustomEventWithProperties(const std::string&,
                                                                         const EventProperties&) {}
void TovuAdjustProvider::TovuAnalyticsOnOnAppPauseEvent() {}
void TovuAdjustProvider::TovuAnalyticsOnOnAppResumeEvent() {}
// The hub hands progress events over by value.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void TovuAdjustProvider::TovuAnalyticsOnOnTrackProgressEvent(TovuAnalytics::ProgressEvent) {}

}  // namespace tovu
