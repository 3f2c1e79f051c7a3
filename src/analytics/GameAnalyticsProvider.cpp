#include "analytics/GameAnalyticsProvider.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "analytics/TovuGameAnalyticsWrapper.hpp"
#include "core/TovuLog.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "settings/TovuGameSettings.hpp"

namespace tovu {

namespace {

// Toward zero; a score outside 32 bits is held at the nearest end, not wrapped.
std::int32_t ScoreForGameAnalytics(float score) {
  // NaN compares false with both limits below, so without this line it would reach the integer
  // cast, which is undefined for it.
  if (std::isnan(score)) return 0;
  const double cut = std::trunc(static_cast<double>(score));
  // The comparison is made in double because it holds 2147483647 exactly, while float would round
  // it up. So 12.9 becomes 12, -3.7 becomes -3, and 3e9 or infinity becomes 2147483647.
  if (cut >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (cut <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(cut);
}

}  // namespace

// Subscribes at construction, so events raised before Initialize already reach the handlers. Each
// further instance would subscribe the same static functions again.
GameAnalyticsProvider::GameAnalyticsProvider() { RegisterEvents(); }

void GameAnalyticsProvider::SubsystemRegistration() { TovuLog::Log(TAG, "SubsystemRegistration"); }

const AnalyticsFactory& GameAnalyticsProvider::Factory() {
  static const AnalyticsFactory factory = [] { return std::make_shared<GameAnalyticsProvider>(); };
  return factory;
}

void GameAnalyticsProvider::RegisterEvents() {
  TovuAnalytics::OnGameStartedEvent += &OnGameStarted;
  TovuAnalytics::OnGameFinishedEvent += &OnGameFinished;
  TovuAnalytics::OnTrackCustomValueEvent += &TrackCustomValueEvent;
  TovuAnalytics::OnTrackCustomEvent += &TrackCustomEvent;
  TovuAnalytics::OnAppPauseEvent += &TovuAnalyticsOnOnAppPauseEvent;
  TovuAnalytics::OnAppResumeEvent += &TovuAnalyticsOnOnAppResumeEvent;
  TovuAnalytics::OnTrackProgressEvent += &TovuAnalyticsOnOnTrackProgressEvent;
}

// Must mirror RegisterEvents line for line. Each removal takes out one matching subscription, so
// one call undoes one registration.
void GameAnalyticsProvider::UnregisterEvents() {
  TovuAnalytics::OnGameStartedEvent -= &OnGameStarted;
  TovuAnalytics::OnGameFinishedEvent -= &OnGameFinished;
  TovuAnalytics::OnTrackCustomValueEvent -= &TrackCustomValueEvent;
  TovuAnalytics::OnTrackCustomEvent -= &TrackCustomEvent;
  TovuAnalytics::OnAppPauseEvent -= &TovuAnalyticsOnOnAppPauseEvent;
  TovuAnalytics::OnAppResumeEvent -= &TovuAnalyticsOnOnAppResumeEvent;
  TovuAnalytics::OnTrackProgressEvent -= &TovuAnalyticsOnOnTrackProgressEvent;
}

void GameAnalyticsProvider::Initialize(bool consent) {
  if (!consent) {
    TovuGameAnalyticsWrapper::Disable();
    return;
  }
  auto* settings = TovuGameSettings::ExistingInstance();
  const TovuGameSettingsSo* so = settings ? settings->tovuGameSettingsSo : nullptr;
  if (!so) return;
  if (engine::Application::IsEditor() && !so->gameAnalyticsInEditorEnabled) return;
  if (!so->gameAnalyticsEnabled) return;
  // Consent given again starts the service again, with the object made the first time.
  if (so->gameAnalyticsTemplate && engine::Engine::Exists() && !templateMade_) {
    engine::Engine::Get().Instantiate(so->gameAnalyticsTemplate);
    templateMade_ = true;
  }
  if (!TovuGameAnalyticsWrapper::Initialize(true)) UnregisterEvents();
}

void GameAnalyticsProvider::OnGameStarted(const std::string& levelNumber,
                                          const TovuAnalytics::Properties&) {
  // A start has no score, so it is passed as absent rather than as zero. The event's properties
  // are not forwarded.
  TovuGameAnalyticsWrapper::TrackProgressEvent(services::GAProgressionStatus::Start, levelNumber,
                                               std::nullopt);
}

void GameAnalyticsProvider::OnGameFinished(bool levelComplete, float score,
                                           const std::string& levelNumber,
                                           const TovuAnalytics::Properties&) {
  // A finished level with score 12.9 goes out as Complete with 12; a failed one sends its score
  // too, as Fail.
  TovuGameAnalyticsWrapper::TrackProgressEvent(
      levelComplete ? services::GAProgressionStatus::Complete : services::GAProgressionStatus::Fail,
      levelNumber, ScoreForGameAnalytics(score));
}

// A value of 0 is still sent as a value; TrackCustomEvent passes an absent one instead.
void GameAnalyticsProvider::TrackCustomValueEvent(const std::string& eventName, float value) {
  TovuGameAnalyticsWrapper::TrackDesignEvent(eventName, value);
}

void GameAnalyticsProvider::TrackCustomEvent(const std::string& eventName) {
  TovuGameAnalyticsWrapper::TrackDesignEvent(eventName, std::nullopt);
}

void GameAnalyticsProvider::TovuAnalyticsOnOnAppPauseEvent() {}
void GameAnalyticsProvider::TovuAnalyticsOnOnAppResumeEvent() {}
// The hub hands progress events over by value.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void GameAnalyticsProvider::TovuAnalyticsOnOnTrackProgressEvent(TovuAnalytics::ProgressEvent) {}

}  // namespace tovu
