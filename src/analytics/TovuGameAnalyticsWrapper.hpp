#pragma once
// The one way the game's events reach GameAnalytics. Events raised before GameAnalytics has
// started wait in a queue and go out first, in order, once it starts; while the player refuses
// consent nothing is recorded, and what waits is dropped.
#include <cstdint>
#include <memory>
#include <optional>
#include <queue>
#include <string>

#include "engine/RunState.hpp"
#include "services/analytics/GameAnalyticsSdk.hpp"

namespace tovu {

class TovuGameAnalyticsWrapper {
 public:
  static constexpr const char* TAG = "GameAnalyticsWrapper";
  using GAProgressionStatus = services::GAProgressionStatus;

  class GameAnalyticsEvent {
   public:
    virtual ~GameAnalyticsEvent() = default;
    // Hands the event to GameAnalytics.
    virtual void Track() = 0;
  };

  class ProgressEvent final : public GameAnalyticsEvent {
   public:
    ProgressEvent(GAProgressionStatus status, std::string progress,
                  std::optional<std::int32_t> score)
        : status(status), progress(std::move(progress)), score(score) {}
    void Track() override;
    GAProgressionStatus status;
    std::string progress;
    std::optional<std::int32_t> score;
  };

  class DesignEvent final : public GameAnalyticsEvent {
   public:
    DesignEvent(std::string eventName, std::optional<float> eventValue)
        : eventName(std::move(eventName)), eventValue(eventValue) {}
    void Track() override;
    std::string eventName;
    std::optional<float> eventValue;
  };

  using EventQueue = std::queue<std::unique_ptr<GameAnalyticsEvent>>;

  // Starts GameAnalytics and sends what is queued (consent true), or disables (false).
  // Returns whether GameAnalytics is initialised after the call.
  static bool Initialize(bool consent);
  static void Disable();
  static void TrackProgressEvent(GAProgressionStatus status, std::string progress,
                                 std::optional<std::int32_t> score);
  static void TrackDesignEvent(std::string eventName, std::optional<float> eventValue);
  static void InstantiateGameAnalytics();

  static const EventQueue& QueuedEvents() { return Run()._queuedEvents; }
  static bool IsInitialized() { return Run()._isInitialized; }
  static bool IsDisabled() { return Run()._isDisabled; }

 private:
  static void Record(std::unique_ptr<GameAnalyticsEvent> event, const std::string& name);

  // Each run of the engine starts collecting afresh (engine/RunState.hpp).
  struct Collecting {
    bool _isInitialized = false;
    bool _isDisabled = false;
    EventQueue _queuedEvents;
  };
  static Collecting& Run() { return engine::RunSlot<Collecting>(); }
};

}  // namespace tovu
