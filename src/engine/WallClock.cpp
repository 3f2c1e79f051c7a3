#include "engine/WallClock.hpp"

#include <ctime>
#include <optional>

#include "engine/Engine.hpp"
#include "engine/RunState.hpp"
#include "engine/Time.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace engine {

namespace {

using std::chrono::duration_cast;
using std::chrono::system_clock;

struct WallClockState {
  std::chrono::seconds offset{0};
  // The calendar time at engine time `anchorAt`: set by a test, or taken from the system at
  // the first look of a run on the simulated clock.
  std::optional<WallClock::TimePoint> anchor;
  double anchorAt = 0;
};

// The run's (engine/RunState.hpp): an engine's end forgets what was set.
WallClockState& TheWallClock() { return RunSlot<WallClockState>(); }

bool OnSimulatedClock() {
  Engine* engine = Engine::CurrentOrNull();
  return engine && engine->GetClock().Simulated();
}

WallClock::TimePoint FromAnchor(const WallClockState& s) {
  const std::chrono::duration<double> since(Time::RealtimeSinceStartup() - s.anchorAt);
  return *s.anchor + duration_cast<system_clock::duration>(since);
}

}  // namespace

WallClock::TimePoint WallClock::Now() {
  WallClockState& s = TheWallClock();
  if (!s.anchor && OnSimulatedClock()) {
    s.anchor = platform::Calendar().UtcNow();
    s.anchorAt = Time::RealtimeSinceStartup();
  }
  const TimePoint base = s.anchor ? FromAnchor(s) : platform::Calendar().UtcNow();
  return base + s.offset;
}

void WallClock::SetOffset(std::chrono::seconds offset) { TheWallClock().offset = offset; }

std::chrono::seconds WallClock::Offset() { return TheWallClock().offset; }

void WallClock::Set(TimePoint now) {
  WallClockState& s = TheWallClock();
  s.anchor = now;
  s.anchorAt = Time::RealtimeSinceStartup();
}

void WallClock::Advance(std::chrono::seconds by) {
  WallClockState& s = TheWallClock();
  // Now() already includes the offset, so it is taken off before anchoring; with a 24-hour offset
  // the next reading would otherwise be 48 hours ahead.
  if (!s.anchor) Set(Now() - s.offset);
  *s.anchor += by;
}

WallClock::Date WallClock::LocalDate(TimePoint t) {
  const std::time_t seconds = system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

WallClock::TimePoint WallClock::FromLocal(int year, int month, int day, int hour, int minute,
                                          int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&local));
}

}  // namespace engine
