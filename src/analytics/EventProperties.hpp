#pragma once
// Properties attached to an analytics event: names to plain values.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace tovu {

using AnalyticsValue = std::variant<bool, std::int64_t, double, std::string>;
using EventProperties = std::map<std::string, AnalyticsValue>;

}  // namespace tovu
