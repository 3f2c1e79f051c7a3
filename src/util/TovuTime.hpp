#pragma once
// Calendar time for the framework: the date-time value the time helpers trade in (100-ns ticks
// and what the reading means), the local time zone, named stopwatches and the current Unix time.
// Every read of the calendar clock in the kit goes through Now().
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/RunState.hpp"

namespace tovu {

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

// A wall-clock reading: 100-ns ticks since 0001-01-01 00:00:00 of its own calendar, from the
// first instant of the year 1 to the last of the year 9999, and whether it is UTC, local time
// or either.
struct DateTime {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
  // 1970-01-01 00:00:00 in ticks.
  static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

  std::int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  static constexpr DateTime MinValue() { return {}; }
  static constexpr DateTime MaxValue() { return {MaxTicks, DateTimeKind::Unspecified}; }
  // Throws std::out_of_range for a moment outside the years 1 to 9999.
  static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind);
  // The reading counted from 1970-01-01 00:00:00 of its own calendar, and back; FromSinceEpoch
  // throws std::out_of_range outside the years 1 to 9999.
  Ticks SinceEpoch() const { return Ticks(ticks - UnixEpochTicks); }
  static DateTime FromSinceEpoch(Ticks sinceEpoch, DateTimeKind kind);

  // As UTC: a local (or unspecified) reading is taken through the local zone. Readings past
  // either end of the calendar stop at that end.
  DateTime ToUniversalTime() const;
  // As local time: a UTC (or unspecified) reading is taken through the local zone.
  DateTime ToLocalTime() const;

  constexpr bool operator==(const DateTime&) const = default;
};

class TovuTime {
 public:
  using Clock = std::chrono::system_clock;
  // Calendar time to the microsecond: 64 bits hold the years 1 to 9999 at this precision.
  using Micros = std::chrono::time_point<Clock, std::chrono::microseconds>;

  // Start times of the named stopwatches, in ticks of a clock that never jumps; the run's
  // (engine/RunState.hpp).
  static constexpr engine::RunValue<std::map<std::string, std::int64_t, std::less<>>, TovuTime>
      Timers{};

  // Starts (or restarts) the stopwatch called name.
  static void StartTimer(std::string_view name);
  // Seconds since the stopwatch was started; 0 for one never started.
  static float GetTime(std::string_view name);

  // Whole seconds since 1970-01-01 00:00:00 UTC, fractions cut off towards zero. The 32-bit
  // count stops at its limits (2038-01-19 03:14:07 UTC) instead of wrapping; the project reads
  // the 64-bit one.
  static std::int32_t CurrentTimeUtc();
  static std::int64_t CurrentTimeUtc64();

  // The calendar clock: the one place the kit reads it, the game's wall clock (with its developer
  // offset). A source set here answers instead (tests); an empty one goes back to the wall clock.
  static Clock::time_point Now();
  static void SetNowSource(std::function<Clock::time_point()> source);
  static DateTime UtcNow();
  static DateTime LocalNow();

  // The local time zone: the one set here (tests), else the zone TZ names, else the system's;
  // UTC when none can be found. SetLocalZone("") goes back to the system's; an unknown name is
  // refused (false) and changes nothing.
  static std::string LocalZoneName();
  static bool SetLocalZone(std::string_view name);
  // Offset of local time from UTC at a moment, and the UTC moment of a local reading: the
  // earlier one when the clocks went back; when they went forward, a reading in the gap is
  // moved on by the gap (read with the offset before it).
  static std::chrono::seconds LocalOffsetAt(DateTime::Ticks utcSinceEpoch);
  static DateTime::Ticks LocalToUtc(DateTime::Ticks localSinceEpoch);

  // A moment as local "YYYY-MM-DD HH:MM:SS" (whole seconds), and back: the text may carry "T"
  // for the space and a fraction of a second (kept to the microsecond). False for text of any
  // other shape, an impossible date or time, or a year outside firstYear..lastYear.
  static std::string FormatLocalTime(Micros t);
  // A wall reading (seconds from 1970-01-01 00:00:00 of its own calendar) as
  // "YYYY-MM-DD" `between` "HH:MM:SS".
  static std::string FormatWallTime(std::chrono::seconds sinceEpoch, char between);
  static bool TryParseLocalTime(std::string_view text, Micros& out, int firstYear = 1,
                                int lastYear = 9999);
};

}  // namespace tovu
