#include "services/remoteconfig/IRemoteConfigService.hpp"

#include "engine/EnumNames.hpp"

// The names of the enumerations this file names.
template <>
struct engine::EnumNames<services::ConfigOrigin> {
  static constexpr std::string_view type = "ConfigOrigin";
  static constexpr engine::EnumName<services::ConfigOrigin> entries[] = {
      {services::ConfigOrigin::Default, "Default"},
      {services::ConfigOrigin::Cached, "Cached"},
      {services::ConfigOrigin::Remote, "Remote"},
  };
};

template <>
struct engine::EnumNames<services::ConfigRequestStatus> {
  static constexpr std::string_view type = "ConfigRequestStatus";
  static constexpr engine::EnumName<services::ConfigRequestStatus> entries[] = {
      {services::ConfigRequestStatus::None, "None"},
      {services::ConfigRequestStatus::Pending, "Pending"},
      {services::ConfigRequestStatus::Success, "Success"},
      {services::ConfigRequestStatus::Failed, "Failed"},
  };
};

namespace services {

std::string_view ToString(ConfigOrigin origin) { return engine::NameOf(origin); }

std::string_view ToString(ConfigRequestStatus status) { return engine::NameOf(status); }

}  // namespace services
