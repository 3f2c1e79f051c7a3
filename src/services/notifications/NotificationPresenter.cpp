/*
 * Formats a notification as a quoted title and body for log lines, and logs a due notification in
 * place of showing it.
 */
#include "services/notifications/NotificationPresenter.hpp"

#include "engine/Log.hpp"

namespace services {

std::string NotificationForLog(const LocalNotificationContent& content) {
  return "\"" + content.title + ": " + content.body + "\"";
}

void LoggingNotificationPresenter::Show(const LocalNotificationContent& content) {
  engine::Log::Info("Notification " + NotificationForLog(content) +
                    " is due; no notification service runs here, nothing is shown");
}

}  // namespace services
