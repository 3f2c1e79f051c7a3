#include "services/ads/IAdsService.hpp"

#include <utility>

#include "engine/Engine.hpp"

namespace services {

namespace {
std::shared_ptr<IAdsService>& InstalledAdsService() {
  static std::shared_ptr<IAdsService> service;
  return service;
}
}  // namespace

IAdsService* IAdsService::Current() { return InstalledAdsService().get(); }

void IAdsService::Install(std::shared_ptr<IAdsService> service) {
  // One run's service: the engine's end takes it away with everything else of that run.
  engine::Engine::AddResetHook([] { InstalledAdsService().reset(); });
  InstalledAdsService() = std::move(service);
}

}  // namespace services
