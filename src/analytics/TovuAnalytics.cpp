#include "analytics/TovuAnalytics.hpp"

#include <utility>

#include "engine/Engine.hpp"
#include "engine/Task.hpp"
#include "engine/Waits.hpp"

namespace tovu {

namespace {

// Runs the handlers inside the caller's call, then lingers one frame like any fire-and-forget
// task of the game. A handler's error ends the task there and goes to the unobserved-error
// handler once the task is forgotten.
template <class Raise>
engine::Task<> Dispatch(Raise raise) {
  raise();
  if (engine::Engine::Exists()) co_await engine::wait::NextFrame();
}

template <class Raise>
void Fire(Raise raise) {
  Dispatch(std::move(raise)).Forget();
}

std::string LevelOrGame(const std::optional<std::string>& levelNumber) {
  return levelNumber ? *levelNumber : std::string(TovuAnalytics::NO_GAME_LEVEL);
}

}  // namespace

void TovuAnalytics::Initialize(bool consent, std::shared_ptr<ProviderList> analyticsProviders) {
  ProvidersSlot() =
      analyticsProviders ? std::move(analyticsProviders) : std::make_shared<ProviderList>();
  // Hold the list while the providers start: one of them may hand the hub a new one.
  const std::shared_ptr<ProviderList> providers = ProvidersSlot();
  ConsentSlot().given = consent;
  for (const auto& provider : *providers)
    if (provider) provider->Initialize(consent);
  if (Instance()) ToRootForSingletons();
}

void TovuAnalytics::SetConsentSource(std::function<bool()> source) {
  ConsentSlot().source = std::move(source);
}

bool TovuAnalytics::Consent() {
  const auto& source = ConsentSlot().source;
  return !source || source();
}

void TovuAnalytics::SetConsent(bool consent) {
  // Before the loader started the providers it asks Consent() itself.
  std::optional<bool>& given = ConsentSlot().given;
  if (!given || *given == consent) return;
  given = consent;
  const std::shared_ptr<ProviderList> providers = ProvidersSlot();
  for (const auto& provider : *providers)
    if (provider) provider->Initialize(consent);
}

const std::shared_ptr<TovuAnalytics::ProviderList>& TovuAnalytics::AnalyticsProviders() {
  return ProvidersSlot();
}

void TovuAnalytics::OnGameStarted(std::optional<std::string> levelNumber,
                                  Properties eventProperties) {
  Fire([levelNumber = std::move(levelNumber), eventProperties = std::move(eventProperties)] {
    // Only an absent level becomes "game"; an empty name goes out as it is.
    OnGameStartedEvent.Invoke(LevelOrGame(levelNumber), eventProperties);
  });
}

void TovuAnalytics::OnGameFinished(bool levelComplete, float score,
                                   std::optional<std::string> levelNumber,
                                   Properties eventProperties) {
  Fire([levelComplete, score, levelNumber = std::move(levelNumber),
        eventProperties = std::move(eventProperties)] {
    OnGameFinishedEvent.Invoke(levelComplete, score, LevelOrGame(levelNumber), eventProperties);
  });
}

void TovuAnalytics::OnGameFinished(std::optional<std::string> levelNumber, bool levelComplete,
                                   float score) {
  OnGameFinished(levelComplete, score, std::move(levelNumber), std::nullopt);
}

void TovuAnalytics::OnGameFinished(std::optional<std::string> levelNumber, float score) {
  OnGameFinished(std::move(levelNumber), true, score);
}

void TovuAnalytics::OnGameFinished(float score) { OnGameFinished(std::nullopt, score); }

void TovuAnalytics::TrackCustomEvent(std::string eventName) {
  Fire([eventName = std::move(eventName)] { OnTrackCustomEvent.Invoke(eventName); });
}

void TovuAnalytics::TrackCustomEvent(std::string eventName, float value) {
  Fire([eventName = std::move(eventName), value] {
    OnTrackCustomValueEvent.Invoke(eventName, value);
  });
}

void TovuAnalytics::TrackCustomEventWithProperties(std::string eventName,
                                                   EventProperties eventProperties) {
  Fire([eventName = std::move(eventName), eventProperties = std::move(eventProperties)] {
    OnTrackCustomEventWithProperties.Invoke(eventName, eventProperties);
  });
}

void TovuAnalytics::OnProgress(ProgressEvent progressEvent) {
  Fire([progressEvent = std::move(progressEvent)] { OnTrackProgressEvent.Invoke(progressEvent); });
}

void TovuAnalytics::OnAppPause() { OnAppPauseEvent.Invoke(); }

void TovuAnalytics::OnAppResume() {
  Fire([] { OnAppResumeEvent.Invoke(); });
}

void TovuAnalytics::OnApplicationPause(bool paused) {
  if (paused)
    OnAppPause();
  else
    OnAppResume();
}

}  // namespace tovu
