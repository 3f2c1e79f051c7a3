#include "util/TovuTime.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/Log.hpp"
#include "engine/WallClock.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace tovu {

namespace {

std::function<TovuTime::Clock::time_point()> gTovuNowSource;

// The steady clock's zero point is arbitrary, so these values mean something only when subtracted
// from one another.
std::int64_t SteadyTicks() {
  return std::chrono::duration_cast<DateTime::Ticks>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Takes a long double so that the caller's sum cannot overflow. The limits are tested before the
// cast, because converting a floating value that does not fit the integer is undefined.
std::int64_t ClampTicks(long double ticks) {
  if (ticks <= 0) return 0;
  if (ticks >= static_cast<long double>(DateTime::MaxTicks)) return DateTime::MaxTicks;
  return static_cast<std::int64_t>(ticks);
}

// ticks + delta, stopped at either end of the calendar.
std::int64_t ShiftTicksClamped(std::int64_t ticks, std::int64_t delta) {
  std::int64_t out = 0;
  // When the sum overflows, the sign of delta tells which end was passed.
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
  // The overflow test comes first: a very large count could otherwise wrap round to a tick value
  // that looks valid.
  if (__builtin_add_overflow(sinceEpoch.count(), UnixEpochTicks, &ticks) || ticks < 0 ||
      ticks > MaxTicks)
    throw std::out_of_range("date-time out of range: " + std::to_string(sinceEpoch.count()) +
                            " ticks from 1970");
  return {ticks, kind};
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  const Ticks utc = TovuTime::LocalToUtc(SinceEpoch());
  // The difference is minus the zone's offset: at +03:00 it is -108,000,000,000 ticks. Shifting by
  // it, rather than building a value from utc, lets a result before the year 1 stop at 0 instead
  // of throwing.
  return {ShiftTicksClamped(ticks, utc.count() - SinceEpoch().count()), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  // An unspecified reading counts as UTC here but as local in ToUniversalTime, so the two calls in
  // a row need not give the first value back.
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
  // Clamped before the cast, which would otherwise wrap a later moment to a negative count.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

DateTime TovuTime::UtcNow() {
  const auto since = std::chrono::duration_cast<DateTime::Ticks>(Now().time_since_epoch());
  // A clock source may return any moment; one outside the years 1 to 9999 stops at the nearer end.
  return {ClampTicks(static_cast<long double>(since.count()) + DateTime::UnixEpochTicks),
          DateTimeKind::Utc};
}

DateTime TovuTime::LocalNow() { return UtcNow().ToLocalTime(); }

// ---- the local zone
// ------------------------------------------------------------------------------

std::string TovuTime::LocalZoneName() { return engine::platform::Calendar().ZoneName(); }

bool TovuTime::SetLocalZone(std::string_view name) {
  std::string problem;
  if (engine::platform::Calendar().UseZone(name, problem)) return true;
  engine::Log::Warning("Time zone \"" + std::string(name) + "\" not found: " + problem);
  return false;
}

std::chrono::seconds TovuTime::LocalOffsetAt(DateTime::Ticks utcSinceEpoch) {
  const std::chrono::sys_time<DateTime::Ticks> at{utcSinceEpoch};
  return engine::platform::Calendar().OffsetAt(std::chrono::floor<std::chrono::seconds>(at));
}

DateTime::Ticks TovuTime::LocalToUtc(DateTime::Ticks localSinceEpoch) {
  const std::chrono::local_time<DateTime::Ticks> local{localSinceEpoch};
  const engine::LocalOffsets offsets =
      engine::platform::Calendar().OffsetsAt(std::chrono::floor<std::chrono::seconds>(local));
  // Of two moments the clocks read twice (autumn), the earlier one. A reading the clocks skipped
  // (spring) is read with the offset before the jump, so it lands the gap's length later on the
  // clock: 02:30 in a one-hour gap is 03:30 of the new offset. Both are the earlier offset.
  return localSinceEpoch - std::chrono::duration_cast<DateTime::Ticks>(offsets.earlier);
}

// ---- local time as text
// -----------------------------------------------------------------------------

std::string TovuTime::FormatLocalTime(Micros t) {
  const auto utc = std::chrono::floor<std::chrono::seconds>(t).time_since_epoch();
  const auto local = utc + LocalOffsetAt(std::chrono::duration_cast<DateTime::Ticks>(utc));
  return FormatWallTime(local, ' ');
}

std::string TovuTime::FormatWallTime(std::chrono::seconds sinceEpoch, char between) {
  const std::chrono::sys_seconds wall{sinceEpoch};
  const auto day = std::chrono::floor<std::chrono::days>(wall);
  const std::chrono::year_month_day ymd{day};
  const std::chrono::hh_mm_ss<std::chrono::seconds> time{wall - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u%c%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), between,
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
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
  const std::chrono::year_month_day ymd{std::chrono::year{year},
                                        std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  // A leap second (:60) counts as the first second of the next minute.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 60) return false;
  const auto local = std::chrono::local_days{ymd}.time_since_epoch() + std::chrono::hours(hour) +
                     std::chrono::minutes(minute) + std::chrono::seconds(second);
  // ... but not into the year after the last one.
  if (local >= std::chrono::local_days{std::chrono::year{lastYear + 1} / 1 / 1}.time_since_epoch())
    return false;
  const DateTime::Ticks utc = LocalToUtc(std::chrono::duration_cast<DateTime::Ticks>(local));
  out = Micros(std::chrono::duration_cast<std::chrono::microseconds>(utc) +
               std::chrono::microseconds(fractionMicros));
  return true;
}

}  // namespace tovu
