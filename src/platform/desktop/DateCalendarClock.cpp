#include "platform/desktop/DateCalendarClock.hpp"

#include <date/date.h>
#include <date/tz.h>
// The zone's own types, complete: some compilers want them where time_zone is destroyed.
#include <date/tz_private.h>  // IWYU pragma: keep

#include <cstdlib>
#include <exception>
#include <string>

#include "engine/Log.hpp"

namespace desktop {

std::chrono::system_clock::time_point DateCalendarClock::UtcNow() {
  return std::chrono::system_clock::now();
}

const date::time_zone* DateCalendarClock::Zone() {
  if (chosen_) return chosen_;
  if (!systemLooked_) {
    systemLooked_ = true;
    try {
      // TZ first, as the C library reads it ("Europe/Moscow" or ":Europe/Moscow"), then the
      // system's setting.
      const char* tz = std::getenv("TZ");
      std::string_view named = tz ? tz : "";
      if (!named.empty() && named.front() == ':') named.remove_prefix(1);
      system_ = nullptr;
      if (!named.empty()) {
        try {
          system_ = date::locate_zone(named);
        } catch (const std::exception&) {
          system_ = nullptr;  // a POSIX rule such as "UTC0": the system's zone instead
        }
      }
      if (!system_) system_ = date::current_zone();
    } catch (const std::exception& e) {
      engine::Log::Warning(std::string("Local time zone not found (") + e.what() +
                           "); local times are taken as UTC");
      system_ = nullptr;
    }
  }
  return system_;
}

bool DateCalendarClock::UseZone(std::string_view name, std::string& problem) {
  std::lock_guard lock(mutex_);
  if (name.empty()) {
    chosen_ = nullptr;
    return true;
  }
  try {
    chosen_ = date::locate_zone(name);
    return true;
  } catch (const std::exception& e) {
    problem = e.what();
    return false;
  }
}

std::string DateCalendarClock::ZoneName() {
  std::lock_guard lock(mutex_);
  const date::time_zone* zone = Zone();
  return zone ? std::string(zone->name()) : "UTC";
}

std::chrono::seconds DateCalendarClock::OffsetAt(std::chrono::sys_seconds utc) {
  std::lock_guard lock(mutex_);
  const date::time_zone* zone = Zone();
  if (!zone) return std::chrono::seconds(0);
  return zone->get_info(date::sys_seconds{utc.time_since_epoch()}).offset;
}

engine::LocalOffsets DateCalendarClock::OffsetsAt(std::chrono::local_seconds local) {
  std::lock_guard lock(mutex_);
  const date::time_zone* zone = Zone();
  if (!zone) return {};
  const date::local_info info = zone->get_info(date::local_seconds{local.time_since_epoch()});
  engine::LocalOffsets out;
  out.earlier = info.first.offset;
  out.later = info.result == date::local_info::unique ? info.first.offset : info.second.offset;
  if (info.result == date::local_info::nonexistent)
    out.kind = engine::LocalOffsets::Kind::Skipped;
  else if (info.result == date::local_info::ambiguous)
    out.kind = engine::LocalOffsets::Kind::Ambiguous;
  if (out.kind != engine::LocalOffsets::Kind::Unique)
    out.change = std::chrono::sys_seconds{info.first.end.time_since_epoch()};
  return out;
}

}  // namespace desktop
