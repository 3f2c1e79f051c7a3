#include "services/notifications/NotificationPresenter.hpp"

#include <algorithm>
#include <chrono>
#include <vector>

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

void PlatformNotificationPresenter::KeepForLater(
    const std::vector<PendingNotificationRequest>& requests) {
  const engine::WallClock::TimePoint now = engine::WallClock::Now();
  std::vector<engine::TimedNotification> timed;
  timed.reserve(requests.size());
  for (const auto& r : requests)
    timed.push_back(
        {ToNotification(r.content),
         std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(r.fireAt - now)),
         r.repeatsDaily});
  engine::platform::Notifications().KeepForLater(timed);
}

}  // namespace services
