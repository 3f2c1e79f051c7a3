#pragma once
// An analytics service as the hub sees it. A provider subscribes its own handlers to the hub's
// events when it is made; the hub only starts it.
#include <functional>
#include <memory>

namespace tovu {

class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;
  // Starts the service when consent is given and the provider is enabled; without consent
  // (also when the player takes it back later) the service records nothing more.
  virtual void Initialize(bool consent) = 0;
};

// How the loader's list makes a provider at start-up.
using AnalyticsFactory = std::function<std::shared_ptr<IAnalyticsProvider>()>;

}  // namespace tovu
