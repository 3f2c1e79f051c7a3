#pragma once
// The calendar clock and the local time zone. The kit's own rules (which reading a moment in a
// gap or a fold becomes, how a date is written) stay with its callers; this only answers what
// the zone database knows.
#include <chrono>
#include <string>
#include <string_view>

namespace engine {

// What the local zone says of a local reading.
struct LocalOffsets {
  enum class Kind {
    Unique,     // one offset applies: `earlier`
    Ambiguous,  // the clocks went back: the reading happens twice, at `earlier` then `later`
    Skipped,    // the clocks went forward over it: `earlier` before the gap, `later` after
  };
  Kind kind = Kind::Unique;
  std::chrono::seconds earlier{0};
  std::chrono::seconds later{0};
  // Ambiguous and Skipped: the UTC moment the clocks changed.
  std::chrono::sys_seconds change{};
};

class CalendarClock {
 public:
  virtual ~CalendarClock() = default;
  // The machine's calendar time (UTC).
  virtual std::chrono::system_clock::time_point UtcNow() = 0;

  // The zone local readings use: a named one (tests, the player's choice), else the system's;
  // UTC when none can be found. An empty name goes back to the system's; an unknown one is
  // refused (false, `problem` says why) and changes nothing.
  virtual bool UseZone(std::string_view name, std::string& problem) = 0;
  // "Europe/Moscow"; "UTC" when no zone is known.
  virtual std::string ZoneName() = 0;

  // Offset of local time from UTC at a UTC moment.
  virtual std::chrono::seconds OffsetAt(std::chrono::sys_seconds utc) = 0;
  // The offsets that apply to a local reading.
  virtual LocalOffsets OffsetsAt(std::chrono::local_seconds local) = 0;
};

}  // namespace engine
