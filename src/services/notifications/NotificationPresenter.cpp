#include "services/notifications/NotificationPresenter.hpp"

#include "engine/platform/CurrentPlatform.hpp"

namespace services {

engine::Notification ToNotification(const LocalNotificationContent& content) {
  return {content.title, content.subtitle, content.body, content.smallIcon, content.largeIcon};
}

std::string NotificationForLog(const LocalNotificationContent& content) {
  return engine::NotificationForLog(ToNotification(content));
}

void LoggingNotificationPresenter::Show(const LocalNotificationContent& content) {
  engine::LogNotificationNotShown(ToNotification(content));
}

void PlatformNotificationPresenter::Show(const LocalNotificationContent& content) {
  engine::platform::Notifications().Show(ToNotification(content));
}

}  // namespace services
