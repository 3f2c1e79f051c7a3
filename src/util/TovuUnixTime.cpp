/*
 * Converts between Unix seconds and DateTime by moving the zero point between 1970 and the year 1.
 */
#include "util/TovuUnixTime.hpp"

#include <chrono>
#include <stdexcept>
#include <string>

namespace tovu {

DateTime TovuUnixTime::ToDateTime(std::int64_t timestamp) {
  // Years 1 to 9999 lie well inside what 64-bit ticks can hold; check before multiplying.
  constexpr std::int64_t kFirst = -DateTime::UnixEpochTicks / DateTime::TicksPerSecond;
  // Comes to 253402300799, which is 9999-12-31 23:59:59; the division drops the last fraction.
  constexpr std::int64_t kLast =
      (DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
  if (timestamp < kFirst || timestamp > kLast)
    throw std::out_of_range("Unix time out of range: " + std::to_string(timestamp));
  return DateTime::FromSinceEpoch(std::chrono::seconds(timestamp), DateTimeKind::Utc);
}

std::int64_t TovuUnixTime::ToUnixTime(const DateTime& date) {
  const DateTime utc = date.ToUniversalTime();
  // Integer division cuts towards zero: half a second before 1970 gives 0, not -1.
  return (utc.ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
}

}  // namespace tovu
