#pragma once
// Who shows a notification that has fallen due: the platform's notification service, a log line
// where there is none, or a test's record.
#include <string>
#include <vector>

#include "engine/platform/NotificationCenter.hpp"
#include "services/notifications/LocalNotifications.hpp"

namespace services {

class INotificationPresenter {
 public:
  virtual ~INotificationPresenter() = default;
  // Never blocks: a presenter that talks to another process does so off the main thread.
  virtual void Show(const LocalNotificationContent& content) = 0;
  // Everything pending, whenever it changes: for a presenter whose platform shows what falls due
  // while the game's frames stand still.
  virtual void KeepForLater(const std::vector<PendingNotificationRequest>&) {}
};

// No notification service (headless runs, tests, CI): says so in the log and shows nothing.
class LoggingNotificationPresenter : public INotificationPresenter {
 public:
  void Show(const LocalNotificationContent& content) override;
};

// The platform's notification service (the desktop's on the session bus).
class PlatformNotificationPresenter : public INotificationPresenter {
 public:
  void Show(const LocalNotificationContent& content) override;
  void KeepForLater(const std::vector<PendingNotificationRequest>& requests) override;
};

// For tests: keeps what it was asked to show.
class ScriptedNotificationPresenter : public INotificationPresenter {
 public:
  void Show(const LocalNotificationContent& content) override { shown.push_back(content); }
  std::vector<LocalNotificationContent> shown;
};

// What the platform shows of it (the platform cuts it to its bounds, engine/platform).
engine::Notification ToNotification(const LocalNotificationContent& content);
// The title and body in one line, for the log: cut to kNotificationLogBytes, and every
// control character or byte that is not UTF-8 shown as '?', so the line stays one line.
std::string NotificationForLog(const LocalNotificationContent& content);

}  // namespace services
