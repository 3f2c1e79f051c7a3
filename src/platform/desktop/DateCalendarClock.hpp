#pragma once
// The calendar and the local zone from Howard Hinnant's date library and the system's zone
// database.
#include <mutex>

#include "engine/platform/CalendarClock.hpp"

namespace date {
class time_zone;
}

namespace desktop {

class DateCalendarClock final : public engine::CalendarClock {
 public:
  std::chrono::system_clock::time_point UtcNow() override;
  bool UseZone(std::string_view name, std::string& problem) override;
  std::string ZoneName() override;
  std::chrono::seconds OffsetAt(std::chrono::sys_seconds utc) override;
  engine::LocalOffsets OffsetsAt(std::chrono::local_seconds local) override;

 private:
  // The zone chosen, else the system's, found on first use; null: none found (UTC).
  const date::time_zone* Zone();

  std::mutex mutex_;
  const date::time_zone* chosen_ = nullptr;
  const date::time_zone* system_ = nullptr;
  bool systemLooked_ = false;
};

}  // namespace desktop
