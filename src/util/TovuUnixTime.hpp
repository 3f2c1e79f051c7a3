#pragma once
// Unix seconds and date-times, both ways.
#include <cstdint>

#include "util/TovuTime.hpp"

namespace tovu {

class TovuUnixTime {
 public:
  // 1970-01-01 00:00:00 UTC plus timestamp seconds, as a UTC value. Throws std::out_of_range
  // for a moment outside the years 1 to 9999.
  static DateTime ToDateTime(std::int64_t timestamp);
  // Whole seconds from 1970-01-01 00:00:00 UTC to date taken as UTC (a local or unspecified
  // value through the local zone), the fraction cut off towards zero.
  static std::int64_t ToUnixTime(const DateTime& date);
};

}  // namespace tovu
