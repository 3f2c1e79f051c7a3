/*
 * Starts the runtime of the installed ads service and logs the step; with no service installed it
 * logs an error and start-up carries on.
 */
#include "monetisation/TovuMobile.hpp"

#include "core/TovuLog.hpp"
#include "services/ads/IAdsService.hpp"

namespace tovu {

void TovuMobile::SubsystemRegistration() { Log("SubsystemRegistration"); }

void TovuMobile::Initialize() {
  Log("Mobile services starting");
  if (auto* ads = services::IAdsService::Current())
    ads->InitializeRuntime();
  else
    TovuLog::LogError("TovuMobile", "No mobile-services library is installed: ads stay off");
  Log("Mobile services started");
}

void TovuMobile::Log(std::string_view message) { TovuLog::Log("TovuMobile", message); }

}  // namespace tovu
