#include "services/ads/IAdsService.hpp"

#include <utility>

#include "engine/RunState.hpp"

namespace services {

namespace {
// One run's service (engine/RunState.hpp): the engine's end takes it away with everything else
// of that run.
struct InstalledAds {
  std::shared_ptr<IAdsService> service;
};
std::shared_ptr<IAdsService>& InstalledAdsService() {
  return engine::RunSlot<InstalledAds>().service;
}
}  // namespace

IAdsService* IAdsService::Current() { return InstalledAdsService().get(); }

void IAdsService::Install(std::shared_ptr<IAdsService> service) {
  InstalledAdsService() = std::move(service);
}

}  // namespace services
