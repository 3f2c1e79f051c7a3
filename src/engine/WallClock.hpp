#pragma once
// The calendar time the game lives by (daily rewards, reminders): the system's time plus a
// developer offset (--clock-offset HOURS), so tomorrow can be seen without touching the system
// clock. A run on the simulated clock (headless, tests, the bot, replays) takes the system time
// once, at its first look, and from then on moves it with the simulated clock, so a run is
// repeatable frame for frame. Tests may set the calendar time outright; it then moves with the
// engine's clock from there.
#include <chrono>

namespace engine {

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // A local calendar date.
  struct Date {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    auto operator<=>(const Date&) const = default;
  };

  // The current calendar time, offset included.
  static TimePoint Now();

  // Added to every reading from now on (the command line's --clock-offset).
  static void SetOffset(std::chrono::seconds offset);
  static std::chrono::seconds Offset();

  // Tests: the calendar time is `now` at this moment and moves with the engine's clock from
  // here (the offset still applies on top). Cleared, with the offset, when the engine ends.
  static void Set(TimePoint now);
  // Moves the set (or anchored) time on without running frames: a day in one call.
  static void Advance(std::chrono::seconds by);

  // The local calendar date of a moment, and a moment from local date and time parts (for
  // tests and authored dates; a time that does not exist locally is resolved as mktime does).
  static Date LocalDate(TimePoint t);
  static TimePoint FromLocal(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0);
};

}  // namespace engine
