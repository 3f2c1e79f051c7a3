#pragma once
// Who shows a notification that has fallen due: the desktop's notification service, a log line
// where there is none, or a test's record.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/notifications/LocalNotifications.hpp"

namespace services {

class INotificationPresenter {
 public:
  virtual ~INotificationPresenter() = default;
  // Never blocks: a presenter that talks to another process does so off the main thread.
  virtual void Show(const LocalNotificationContent& content) = 0;
};

// No notification service (headless runs, tests, CI): says so in the log and shows nothing.
class LoggingNotificationPresenter : public INotificationPresenter {
 public:
  void Show(const LocalNotificationContent& content) override;
};

// For tests: keeps what it was asked to show.
class ScriptedNotificationPresenter : public INotificationPresenter {
 public:
  void Show(const LocalNotificationContent& content) override { shown.push_back(content); }
  std::vector<LocalNotificationContent> shown;
};

// What a notification may carry to the desktop: a title and a body of a few lines each. The
// stored list comes from the store, so a longer text is cut (at a whole character, with "…").
inline constexpr std::size_t kNotificationTitleBytes = 256;
inline constexpr std::size_t kNotificationBodyBytes = 2048;
// How much of a notification's text one log line shows.
inline constexpr std::size_t kNotificationLogBytes = 160;

// The length of the UTF-8 character that starts at text[at]; 0 when the bytes there are none.
std::size_t Utf8CharLength(std::string_view text, std::size_t at);
// At most maxBytes of text, cut before a whole character and ended with "…" when cut.
std::string NotificationTextCut(std::string_view text, std::size_t maxBytes);

// The title and body in one line, for the log: cut to kNotificationLogBytes, and every
// control character or byte that is not UTF-8 shown as '?', so the line stays one line.
std::string NotificationForLog(const LocalNotificationContent& content);

}  // namespace services
