/*
 * Turns the two enumerations into fixed names. Neither switch has a default, so a value matching
 * no enumerator, such as one cast from a stray integer, drops out of the switch and throws instead
 * of yielding a made-up name.
 */
#include "services/remoteconfig/IRemoteConfigService.hpp"

#include "engine/UnexpectedEnum.hpp"

namespace services {

std::string_view ToString(ConfigOrigin origin) {
  switch (origin) {
    case ConfigOrigin::Default:
      return "Default";
    case ConfigOrigin::Cached:
      return "Cached";
    case ConfigOrigin::Remote:
      return "Remote";
  }
  engine::ThrowUnexpectedEnum("ConfigOrigin", static_cast<int>(origin));
}

std::string_view ToString(ConfigRequestStatus status) {
  switch (status) {
    case ConfigRequestStatus::None:
      return "None";
    case ConfigRequestStatus::Pending:
      return "Pending";
    case ConfigRequestStatus::Success:
      return "Success";
    case ConfigRequestStatus::Failed:
      return "Failed";
  }
  engine::ThrowUnexpectedEnum("ConfigRequestStatus", static_cast<int>(status));
}

}  // namespace services
