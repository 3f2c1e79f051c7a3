// Bytes as an RFC 3339 date-time and as a stored local time. Parsing never throws; what parses
// is written back and reads as the same moment (to the second, as the written form keeps).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/CurrentPlatform.hpp"
#include "platform/desktop/DesktopServices.hpp"
#include "util/TovuRfc3339Time.hpp"
#include "util/TovuTime.hpp"

namespace {

// The input has no closing zero byte, so its length goes in as the precision; printing still stops
// at a zero byte inside it.
void RequireTime(bool holds, const char* what, std::string_view input) {
  if (holds) return;
  std::fprintf(stderr, "time text broken: %s\n  input: %.*s\n", what,
               static_cast<int>(input.size()), input.data());
  std::abort();
}

// Integer division drops the part below a second, which the written form does not keep.
std::int64_t WholeSeconds(std::int64_t ticks) { return ticks / tovu::DateTime::TicksPerSecond; }

}  // namespace

// Local times are read in the desktop's zone, as the game reads them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Platform platform;
  desktop::AddServices(platform);
  engine::platform::Use(std::move(platform));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tovu::DateTime;
  using tovu::TovuRfc3339Time;
  using tovu::TovuTime;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  DateTime parsed;
  if (TovuRfc3339Time::TryParseRfc3339(text, parsed)) {
    RequireTime(parsed.kind == tovu::DateTimeKind::Local, "a parsed time is local", text);
    const DateTime utc = parsed.ToUniversalTime();
    const std::string written = TovuRfc3339Time::ToRfc3339(utc);
    DateTime again;
    RequireTime(TovuRfc3339Time::TryParseRfc3339(written, again), "the written form parses", text);
    // Both sides are compared in UTC: again is a local time, so its own ticks could differ from
    // utc by the zone's offset.
    RequireTime(WholeSeconds(again.ToUniversalTime().ticks) == WholeSeconds(utc.ticks),
                "the written form is the same moment", text);
  }
  // Each pattern is tried on the same text with a fresh result, and whatever it accepts must lie
  // in 0..MaxTicks.
  for (const auto& pattern : TovuRfc3339Time::DateTimePatterns()) {
    DateTime utc;
    if (TovuRfc3339Time::TryParseExact(text, pattern, utc))
      RequireTime(utc.ticks >= 0 && utc.ticks <= DateTime::MaxTicks, "inside the calendar", text);
  }

  TovuTime::Micros local;
  // This read passes its limits explicitly and the one below uses the defaults, so each time
  // accepted here, once formatted, must be accepted under the defaults too.
  if (TovuTime::TryParseLocalTime(text, local, 1970, 9999)) {
    const std::string written = TovuTime::FormatLocalTime(local);
    TovuTime::Micros again;
    RequireTime(TovuTime::TryParseLocalTime(written, again), "the stored form parses", text);
    // floor rounds down below zero as well; a cast would round towards zero and put -0.5 s and 0.5
    // s in the same second.
    RequireTime(std::chrono::floor<std::chrono::seconds>(again) ==
                    std::chrono::floor<std::chrono::seconds>(local),
                "the stored form is the same second", text);
  }
  return 0;
}
