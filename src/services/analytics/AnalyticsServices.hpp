#pragma once
// Which analytics clients this run talks to. The composition root installs the desktop ones;
// tests install fakes. With none installed the providers call nothing.
#include <memory>

#include "services/analytics/AdjustSdk.hpp"
#include "services/analytics/AnalyticsOutbox.hpp"
#include "services/analytics/GameAnalyticsSdk.hpp"

namespace services {

class AnalyticsServices {
 public:
  static void SetGameAnalytics(std::shared_ptr<IGameAnalyticsSdk> sdk) {
    gameAnalytics_ = std::move(sdk);
  }
  static IGameAnalyticsSdk* GameAnalytics() { return gameAnalytics_.get(); }
  static void SetAdjust(std::shared_ptr<IAdjustSdk> sdk) { adjust_ = std::move(sdk); }
  static IAdjustSdk* Adjust() { return adjust_.get(); }
  // The outboxes of the desktop clients, for the export and the collector address.
  static void SetOutboxes(std::shared_ptr<AnalyticsOutbox> gameAnalytics,
                          std::shared_ptr<AnalyticsOutbox> adjust) {
    gameAnalyticsOutbox_ = std::move(gameAnalytics);
    adjustOutbox_ = std::move(adjust);
  }
  static AnalyticsOutbox* GameAnalyticsOutbox() { return gameAnalyticsOutbox_.get(); }
  static AnalyticsOutbox* AdjustOutbox() { return adjustOutbox_.get(); }
  // Drops every client (their posting threads end here).
  static void Clear() {
    gameAnalytics_.reset();
    adjust_.reset();
    gameAnalyticsOutbox_.reset();
    adjustOutbox_.reset();
  }

 private:
  inline static std::shared_ptr<IGameAnalyticsSdk> gameAnalytics_;
  inline static std::shared_ptr<IAdjustSdk> adjust_;
  inline static std::shared_ptr<AnalyticsOutbox> gameAnalyticsOutbox_;
  inline static std::shared_ptr<AnalyticsOutbox> adjustOutbox_;
};

}  // namespace services
