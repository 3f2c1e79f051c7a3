#pragma once
// RFC 3339 date-times ("2021-05-04T03:02:01Z"), written and read.
#include <array>
#include <string>
#include <string_view>

#include "util/TovuTime.hpp"

namespace tovu {

class TovuRfc3339Time {
 public:
  static constexpr std::string_view Rfc3339Format = "yyyy-MM-dd'T'HH:mm:ssK";
  static constexpr std::string_view MinRfc339Value = "0001-01-01T00:00:00Z";

  // MinRfc339Value for the minimum date-time (whatever its kind); otherwise the date, "T", the
  // time and the zone: "Z" for UTC, the local offset ("+03:00") for local time, nothing for an
  // unspecified value.
  static std::string ToRfc3339(const DateTime& dateTime);

  // Reads text against DateTimePatterns in order, exactly. An offset in the text is applied; a
  // text without one is UTC. On success result is the moment in local time; on failure (empty
  // text, any other shape, a date that does not exist or falls outside the years 1 to 9999)
  // false, with result the current local time.
  static bool TryParseRfc3339(std::string_view text, DateTime& result);

  // The parse patterns, tried in this order: seven to one fraction digits, none, then the
  // universal sortable form (space, "Z") and the sortable form (no zone).
  static const std::array<std::string_view, 10>& DateTimePatterns();

  // Reads text against one pattern of the kind above: whether it matched, with the moment in
  // UTC.
  static bool TryParseExact(std::string_view text, std::string_view pattern, DateTime& utc);
};

}  // namespace tovu
