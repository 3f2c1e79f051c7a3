#pragma once
// The one place the game reports analytics through. The hub knows no analytics service: each
// provider subscribes its own handlers to the hub's static events when it is made, and the
// hub raises those events for the game's calls. Handlers run in subscription order inside
// the caller's call; an error in one stops the rest for that event and goes to the task
// library's unobserved-error handler, never to the caller.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/EventProperties.hpp"
#include "analytics/IAnalyticsProvider.hpp"
#include "analytics/ProgressEvent.hpp"
#include "core/TovuSingleton.hpp"
#include "engine/Event.hpp"
#include "engine/RunState.hpp"

namespace tovu {

class TovuAnalytics : public TovuSingleton<TovuAnalytics> {
 public:
  // Subscribe and unsubscribe are open to everyone; only the hub raises. Each event is the
  // current run's (engine/RunState.hpp): handlers belong to one run of the engine.
  template <class... Args>
  class AnalyticsEvent {
   public:
    using Handler = engine::Delegate<void(Args...)>;
    // One of the hub's events, told apart from the others of its signature by Key.
    template <class Key>
    class Keyed {
     public:
      using Handler = engine::Delegate<void(Args...)>;
      constexpr Keyed() = default;
      void Add(Handler h) const { event_.Add(std::move(h)); }
      // Takes out the last subscription equal to h.
      bool Remove(const Handler& h) const { return event_.Remove(h); }
      const Keyed& operator+=(Handler h) const {
        Add(std::move(h));
        return *this;
      }
      const Keyed& operator-=(const Handler& h) const {
        Remove(h);
        return *this;
      }
      std::size_t Count() const { return event_.Count(); }

     private:
      friend class TovuAnalytics;
      void Invoke(Args... args) const { event_.Invoke(args...); }
      void Clear() const { event_.Clear(); }
      engine::RunEvent<Key, Args...> event_;
    };
  };
  template <class Key, class... Args>
  using HubEvent = typename AnalyticsEvent<Args...>::template Keyed<Key>;

  using ProgressEvent = tovu::ProgressEvent;
  using ProviderList = std::vector<std::shared_ptr<IAnalyticsProvider>>;
  using Properties = std::optional<EventProperties>;  // absent: no properties sent

  // The level name sent when the game gives none.
  static constexpr const char* NO_GAME_LEVEL = "game";

  struct AppPauseKey;
  struct AppResumeKey;
  struct GameStartedKey;
  struct GameFinishedKey;
  struct CustomKey;
  struct CustomValueKey;
  struct CustomWithPropertiesKey;
  struct ProgressKey;
  static constexpr HubEvent<AppPauseKey> OnAppPauseEvent{};
  static constexpr HubEvent<AppResumeKey> OnAppResumeEvent{};
  // level number, properties
  static constexpr HubEvent<GameStartedKey, const std::string&, const Properties&>
      OnGameStartedEvent{};
  // level complete, score, level number, properties
  static constexpr HubEvent<GameFinishedKey, bool, float, const std::string&, const Properties&>
      OnGameFinishedEvent{};
  static constexpr HubEvent<CustomKey, const std::string&> OnTrackCustomEvent{};
  static constexpr HubEvent<CustomValueKey, const std::string&, float> OnTrackCustomValueEvent{};
  static constexpr HubEvent<CustomWithPropertiesKey, const std::string&, const EventProperties&>
      OnTrackCustomEventWithProperties{};
  static constexpr HubEvent<ProgressKey, ProgressEvent> OnTrackProgressEvent{};

  // Keeps the list itself (not a copy), starts each provider in order, then parks the hub
  // under the singleton root so pause and resume are relayed from then on. A provider's error
  // propagates: the providers after it are not started and the hub is not moved.
  static void Initialize(bool consent, std::shared_ptr<ProviderList> analyticsProviders);
  // The list handed to Initialize; an empty one before.
  static const std::shared_ptr<ProviderList>& AnalyticsProviders();

  // Whether the player shares analytics, as the source set here says (the game reads its
  // setting); true without one. The loader starts the providers with this answer.
  static void SetConsentSource(std::function<bool()> source);
  static bool Consent();
  // The player changed their answer: once the providers have started, each hears the new one
  // (false stops it, true starts it at once). The same answer again does nothing.
  static void SetConsent(bool consent);

  static void OnGameStarted(std::optional<std::string> levelNumber,
                            Properties eventProperties = {});
  static void OnGameFinished(bool levelComplete, float score,
                             std::optional<std::string> levelNumber, Properties eventProperties);
  static void OnGameFinished(std::optional<std::string> levelNumber, bool levelComplete,
                             float score);
  static void OnGameFinished(std::optional<std::string> levelNumber, float score);
  static void OnGameFinished(float score);
  static void TrackCustomEvent(std::string eventName);
  static void TrackCustomEvent(std::string eventName, float value);
  static void TrackCustomEventWithProperties(std::string eventName,
                                             EventProperties eventProperties);
  static void OnProgress(ProgressEvent progressEvent);
  // Raised directly, without a task: an error of a handler reaches the caller.
  static void OnAppPause();
  static void OnAppResume();

  void OnApplicationPause(bool paused) override;

 private:
  // The run's providers: an empty list until Initialize hands one over.
  struct Providers {
    std::shared_ptr<ProviderList> list = std::make_shared<ProviderList>();
  };
  static std::shared_ptr<ProviderList>& ProvidersSlot() {
    return engine::RunSlot<Providers>().list;
  }
  // Where the player's answer comes from, and what the providers last heard.
  struct ConsentState {
    std::function<bool()> source;
    std::optional<bool> given;
  };
  static ConsentState& ConsentSlot() { return engine::RunSlot<ConsentState>(); }
};

}  // namespace tovu
