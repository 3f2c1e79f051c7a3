#include "analytics/TovuGameAnalyticsWrapper.hpp"

#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "services/analytics/AnalyticsServices.hpp"

namespace tovu {

void TovuGameAnalyticsWrapper::ProgressEvent::Track() {
  auto* sdk = services::AnalyticsServices::GameAnalytics();
  if (!sdk) return;
  // Tests presence, not value, so a score of 0 is sent as a score.
  if (score)
    sdk->NewProgressionEvent(status, progress, *score);
  else
    sdk->NewProgressionEvent(status, progress);
}

void TovuGameAnalyticsWrapper::DesignEvent::Track() {
  auto* sdk = services::AnalyticsServices::GameAnalytics();
  if (!sdk) return;
  if (eventValue)
    sdk->NewDesignEvent(eventName, *eventValue);
  else
    sdk->NewDesignEvent(eventName);
}

bool TovuGameAnalyticsWrapper::Initialize(bool consent) {
  if (consent) {
    Run()._isDisabled = false;  // consent given again after it was taken back
    InstantiateGameAnalytics();
    TovuLog::Log(TAG, "GameAnalytics initialized, tracking pending events: " +
                          std::to_string(Run()._queuedEvents.size()));
    while (!Run()._queuedEvents.empty()) {
      std::unique_ptr<GameAnalyticsEvent> event = std::move(Run()._queuedEvents.front());
      Run()._queuedEvents.pop();
      event->Track();
    }
    Run()._isInitialized = true;
  } else {
    Disable();
  }
  return Run()._isInitialized;
}

void TovuGameAnalyticsWrapper::Disable() {
  TovuLog::Log(TAG, "Disabling GameAnalytics No User Consent.");
  Run()._isDisabled = true;
  Run()._queuedEvents = EventQueue();
}

void TovuGameAnalyticsWrapper::Record(std::unique_ptr<GameAnalyticsEvent> event,
                                      const std::string& name) {
  if (Run()._isInitialized) {
    TovuLog::Log(TAG, "Sending event " + name + " to GameAnalytics");
    event->Track();
  } else {
    TovuLog::Log(TAG, "GameAnalytics NOT initialized queuing event..." + name);
    Run()._queuedEvents.push(std::move(event));
  }
}

void TovuGameAnalyticsWrapper::TrackProgressEvent(GAProgressionStatus status, std::string progress,
                                                  std::optional<std::int32_t> score) {
  if (Run()._isDisabled) return;
  Record(std::make_unique<ProgressEvent>(status, std::move(progress), score),
         services::ToString(status));
}

void TovuGameAnalyticsWrapper::TrackDesignEvent(std::string eventName,
                                                std::optional<float> eventValue) {
  if (Run()._isDisabled) return;
  std::string name = eventName;
  Record(std::make_unique<DesignEvent>(std::move(eventName), eventValue), name);
}

void TovuGameAnalyticsWrapper::InstantiateGameAnalytics() {
  if (engine::Engine::Exists()) {
    auto* found = engine::Engine::Get().FindObjectOfType<services::GameAnalyticsBehaviour>(true);
    if (!found) {
      engine::SceneObject& object = engine::CreateObject("GameAnalytics");
      object.AddComponent<services::GameAnalyticsBehaviour>();
      object.SetActive(true);
    } else {
      // An existing behaviour is reused rather than doubled, and its object gets the same name a
      // new one would have.
      found->Owner().SetName("GameAnalytics");
    }
  }
  // Stands outside the engine check, so the service is started even when there is no scene to hold
  // the behaviour.
  if (auto* sdk = services::AnalyticsServices::GameAnalytics()) sdk->Initialize();
}

}  // namespace tovu
