// Bytes as the stored list of pending local notifications. What reads back writes out as a text
// that reads back the same, and every time read lies within the years 1970 to 2199.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WallClock.hpp"
#include "services/notifications/StoredLocalNotifications.hpp"

namespace {

void Require(bool rule) {
  if (!rule) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using services::StoredLocalNotifications;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<services::PendingNotificationRequest> read;
  long long nextId = 0;
  std::string problem;
  if (!StoredLocalNotifications::ReadStoredText(text, read, nextId, problem)) {
    Require(!problem.empty());
    return 0;
  }
  Require(nextId >= 1);
  for (const auto& r : read)
    Require(r.fireAt >= engine::WallClock::TimePoint{} &&
            engine::WallClock::LocalDate(r.fireAt).year <= 2200);
  const std::string written = StoredLocalNotifications::WriteStoredText(read, nextId);
  std::vector<services::PendingNotificationRequest> again;
  long long nextAgain = 0;
  Require(StoredLocalNotifications::ReadStoredText(written, again, nextAgain, problem));
  Require(again == read && nextAgain == nextId);
  Require(StoredLocalNotifications::WriteStoredText(again, nextAgain) == written);
  return 0;
}
