// Bytes as the stored list of pending local notifications. What reads back writes out as a text
// that reads back the same (nothing dropped the second time), every time read lies within the
// years 1970 to 2199, every text read is UTF-8 without a NUL, and each request dropped is named.
// What the desktop would be sent and the log line are bounded for every request read.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/WallClock.hpp"
#include "platform/desktop/DbusNotificationPresenter.hpp"
#include "services/notifications/NotificationPresenter.hpp"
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
  std::vector<std::string> dropped;
  if (!StoredLocalNotifications::ReadStoredText(text, read, nextId, problem, &dropped)) {
    Require(!problem.empty());
    return 0;
  }
  for (const auto& why : dropped) Require(why.starts_with("request "));
  Require(nextId >= 1);
  for (const auto& r : read) {
    Require(r.fireAt >= engine::WallClock::TimePoint{} &&
            engine::WallClock::LocalDate(r.fireAt).year <= 2200);
    for (const std::string* t : {&r.id, &r.content.title, &r.content.subtitle, &r.content.body,
                                 &r.content.smallIcon, &r.content.largeIcon})
      for (std::size_t i = 0; i < t->size();) {
        const std::size_t length = engine::Utf8CharLength(*t, i);
        Require(length > 0 && (*t)[i] != '\0');
        i += length;
      }
    Require(desktop::DbusNotificationPresenter::BodyMarkup(services::ToNotification(r.content))
                .size() <=
            engine::kNotificationBodyBytes * 6);  // each byte escaped at most to "&quot;"
    Require(desktop::DbusNotificationPresenter::SummaryText(services::ToNotification(r.content))
                .size() <= engine::kNotificationTitleBytes);
    Require(services::NotificationForLog(r.content).size() <= engine::kNotificationLogBytes + 2);
  }
  const std::string written = StoredLocalNotifications::WriteStoredText(read, nextId);
  std::vector<services::PendingNotificationRequest> again;
  long long nextAgain = 0;
  std::vector<std::string> droppedAgain;
  Require(
      StoredLocalNotifications::ReadStoredText(written, again, nextAgain, problem, &droppedAgain));
  Require(droppedAgain.empty());
  Require(again == read && nextAgain == nextId);
  Require(StoredLocalNotifications::WriteStoredText(again, nextAgain) == written);
  return 0;
}
