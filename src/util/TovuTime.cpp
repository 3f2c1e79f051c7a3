#include "util/TovuTime.hpp"

#include <date/date.h>
#include <date/tz.h>
// The zone's own types, complete: some compilers want them where time_zone is destroyed.
#include <date/tz_private.h>  // IWYU pragma: keep

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/Log.hpp"
#include "engine/WallClock.hpp"

namespace tovu {

namespace {

// The zone set for tests, or the system's found on first use (null: none found, UTC).
const date::time_zone* gTovuZoneOverride = nullptr;
const date::time_zone* gTovuSystemZone = nullptr;
bool gTovuSystemZoneLooked = false;
std::function<TovuTime::Clock::time_point()> gTovuNowSource;

std::int64_t SteadyTicks() {
  return std::chrono::duration_cast<DateTime::Ticks>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t ClampTicks(long double ticks) {
  if (ticks <= 0) return 0;
  if (ticks >= static_cast<long double>(DateTime::MaxTicks)) return DateTime::MaxTicks;
  return static_cast<std::int64_t>(ticks);
}

// ticks + delta, stopped at either end of the calendar.
std::int64_t ShiftTicksClamped(std::int64_t ticks, std::int64_t delta) {
  std::int64_t out = 0;
  if (__builtin_add_overflow(ticks, delta, &out)) return delta < 0 ? 0 : DateTime::MaxTicks;
  return std::clamp<std::int64_t>(out, 0, DateTime::MaxTicks);
}

}  // namespace

// ---- DateTime
// ------------------------------------------------------------------------------------

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
  if (ticks < 0 || ticks > MaxTicks)
    throw std::out_of_range("date-time ticks out of range: " + std::to_string(ticks));
  return {ticks, kind};
}

DateTime DateTime::FromSinceEpoch(Ticks sinceEpoch, DateTimeKind kind) {
  std::int64_t ticks = 0;
  if (__builtin_add_overflow(sinceEpoch.count(), UnixEpochTicks, &ticks) || ticks < 0 ||
      ticks > MaxTicks)
    throw std::out_of_range("date-time out of range: " + std::to_string(sinceEpoch.count()) +
                            " ticks from 1970");
  return {ticks, kind};
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  const Ticks utc = TovuTime::LocalToUtc(SinceEpoch());
  return {ShiftTicksClamped(ticks, utc.count() - SinceEpoch().count()), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  const auto offset = std::chrono::duration_cast<Ticks>(TovuTime::LocalOffsetAt(SinceEpoch()));
  return {ShiftTicksClamped(ticks, offset.count()), DateTimeKind::Local};
}

// ---- stopwatches and the clock
// -------------------------------------------------------------------

void TovuTime::StartTimer(std::string_view name) {
  auto it = Timers->find(name);
  if (it == Timers->end())
    Timers->emplace(std::string(name), SteadyTicks());
  else
    it->second = SteadyTicks();
}

float TovuTime::GetTime(std::string_view name) {
  auto it = Timers->find(name);
  if (it == Timers->end()) return 0;
  return static_cast<float>(static_cast<double>(SteadyTicks() - it->second) /
                            static_cast<double>(DateTime::TicksPerSecond));
}

TovuTime::Clock::time_point TovuTime::Now() {
  return gTovuNowSource ? gTovuNowSource() : engine::WallClock::Now();
}

void TovuTime::SetNowSource(std::function<Clock::time_point()> source) {
  gTovuNowSource = std::move(source);
}

std::int64_t TovuTime::CurrentTimeUtc64() {
  // duration_cast truncates towards zero, as the count asks.
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

std::int32_t TovuTime::CurrentTimeUtc() {
  const std::int64_t seconds = CurrentTimeUtc64();
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

DateTime TovuTime::UtcNow() {
  const auto since = std::chrono::duration_cast<DateTime::Ticks>(Now().time_since_epoch());
  return {ClampTicks(static_cast<long double>(since.count()) + DateTime::UnixEpochTicks),
          DateTimeKind::Utc};
}

DateTime TovuTime::LocalNow() { return UtcNow().ToLocalTime(); }

// ---- the local zone
// ------------------------------------------------------------------------------

const date::time_zone* TovuTime::LocalZone() {
  if (gTovuZoneOverride) return gTovuZoneOverride;
  if (!gTovuSystemZoneLooked) {
    gTovuSystemZoneLooked = true;
    try {
      // TZ first, as the C library reads it ("Europe/Moscow" or ":Europe/Moscow"), then the
      // system's setting.
      const char* tz = std::getenv("TZ");
      std::string_view named = tz ? tz : "";
      if (!named.empty() && named.front() == ':') named.remove_prefix(1);
      gTovuSystemZone = nullptr;
      if (!named.empty()) {
        try {
          gTovuSystemZone = date::locate_zone(named);
        } catch (const std::exception&) {
          gTovuSystemZone = nullptr;  // a POSIX rule such as "UTC0": the system's zone instead
        }
      }
      if (!gTovuSystemZone) gTovuSystemZone = date::current_zone();
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Local time zone not found (") + e.what() +
                           "); local times are taken as UTC");
      gTovuSystemZone = nullptr;
    }
  }
  return gTovuSystemZone;
}

bool TovuTime::SetLocalZone(std::string_view name) {
  if (name.empty()) {
    gTovuZoneOverride = nullptr;
    return true;
  }
  try {
    gTovuZoneOverride = date::locate_zone(name);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Warning("Time zone \"" + std::string(name) + "\" not found: " + e.what());
    return false;
  }
}

std::chrono::seconds TovuTime::LocalOffsetAt(DateTime::Ticks utcSinceEpoch) {
  const date::time_zone* zone = LocalZone();
  if (!zone) return std::chrono::seconds(0);
  const date::sys_time<DateTime::Ticks> at{utcSinceEpoch};
  return zone->get_info(std::chrono::floor<std::chrono::seconds>(at)).offset;
}

DateTime::Ticks TovuTime::LocalToUtc(DateTime::Ticks localSinceEpoch) {
  const date::time_zone* zone = LocalZone();
  if (!zone) return localSinceEpoch;
  const date::local_time<DateTime::Ticks> local{localSinceEpoch};
  return zone->to_sys(local, date::choose::earliest).time_since_epoch();
}

// ---- local time as text
// -----------------------------------------------------------------------------

std::string TovuTime::FormatLocalTime(Micros t) {
  const auto utc = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch();
  const auto local = utc + LocalOffsetAt(std::chrono::duration_cast<DateTime::Ticks>(utc));
  return date::format("%Y-%m-%d %H:%M:%S", date::local_seconds{local});
}

bool TovuTime::TryParseLocalTime(std::string_view text, Micros& out, int firstYear, int lastYear) {
  // "YYYY-MM-DD HH:MM:SS" (or with "T"), with an optional fraction of a second.
  std::size_t pos = 0;
  auto number = [&](std::size_t digits, int& value) {
    if (pos + digits > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
      const char c = text[pos + i];
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + (c - '0');
    }
    pos += digits;
    return true;
  };
  auto literal = [&](char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!number(4, year) || !literal('-') || !number(2, month) || !literal('-') || !number(2, day))
    return false;
  if (!(literal(' ') || literal('T'))) return false;
  if (!number(2, hour) || !literal(':') || !number(2, minute) || !literal(':') ||
      !number(2, second))
    return false;
  long long fractionMicros = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      if (pos - start < 6) fractionMicros = fractionMicros * 10 + (text[pos] - '0');
      ++pos;
    }
    if (pos == start) return false;
    for (std::size_t digits = pos - start; digits < 6; ++digits) fractionMicros *= 10;
  }
  if (pos != text.size()) return false;
  if (year < firstYear || year > lastYear) return false;
  const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                 date::day{static_cast<unsigned>(day)}};
  // A leap second (:60) counts as the first second of the next minute.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 60) return false;
  const auto local = date::local_days{ymd}.time_since_epoch() + std::chrono::hours(hour) +
                     std::chrono::minutes(minute) + std::chrono::seconds(second);
  // ... but not into the year after the last one.
  if (local >= date::local_days{date::year{lastYear + 1} / 1 / 1}.time_since_epoch()) return false;
  const DateTime::Ticks utc = LocalToUtc(std::chrono::duration_cast<DateTime::Ticks>(local));
  out = Micros(std::chrono::duration_cast<std::chrono::microseconds>(utc) +
               std::chrono::microseconds(fractionMicros));
  return true;
}

}  // namespace tovu
