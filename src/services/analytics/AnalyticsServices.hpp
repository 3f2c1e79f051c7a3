#pragma once
// Which analytics clients this run talks to. The composition root installs the desktop ones;
// tests install fakes. With none installed the providers call nothing. They are the current
// engine's (engine/RunState.hpp): the posting threads end with the engine whose store they keep
// their events in.
#include <memory>

#include "engine/RunState.hpp"
#include "services/analytics/AdjustSdk.hpp"
#include "services/analytics/AnalyticsOutbox.hpp"
#include "services/analytics/GameAnalyticsSdk.hpp"

namespace services {

class AnalyticsServices {
 public:
  static void SetGameAnalytics(std::shared_ptr<IGameAnalyticsSdk> sdk) {
    Installed().gameAnalytics = std::move(sdk);
  }
  static IGameAnalyticsSdk* GameAnalytics() { return Installed().gameAnalytics.get(); }
  static void SetAdjust(std::shared_ptr<IAdjustSdk> sdk) { Installed().adjust = std::move(sdk); }
  static IAdjustSdk* Adjust() { return Installed().adjust.get(); }
  // The outboxes of the desktop clients, for the export and the collector address.
  static void SetOutboxes(std::shared_ptr<AnalyticsOutbox> gameAnalytics,
                          std::shared_ptr<AnalyticsOutbox> adjust) {
    Installed().gameAnalyticsOutbox = std::move(gameAnalytics);
    Installed().adjustOutbox = std::move(adjust);
  }
  static AnalyticsOutbox* GameAnalyticsOutbox() { return Installed().gameAnalyticsOutbox.get(); }
  static AnalyticsOutbox* AdjustOutbox() { return Installed().adjustOutbox.get(); }
  // Drops every client (their posting threads end here).
  static void Clear() { Installed().Clear(); }

 private:
  struct Clients {
    std::shared_ptr<IGameAnalyticsSdk> gameAnalytics;
    std::shared_ptr<IAdjustSdk> adjust;
    std::shared_ptr<AnalyticsOutbox> gameAnalyticsOutbox;
    std::shared_ptr<AnalyticsOutbox> adjustOutbox;
    Clients() = default;
    Clients(const Clients&) = delete;
    Clients& operator=(const Clients&) = delete;
    ~Clients() { Clear(); }
    void Clear() {
      gameAnalytics.reset();
      adjust.reset();
      gameAnalyticsOutbox.reset();
      adjustOutbox.reset();
    }
  };
  static Clients& Installed() { return engine::RunSlot<Clients>(); }
};

}  // namespace services
