#pragma once
// Local notifications as the game meets them: content, scheduled requests that may repeat
// daily, cancelling and querying them. The pending requests outlive the run (they are kept in
// the store); one that falls due while the game runs is handed to the desktop's notification
// service, or, where none runs, logged and shown nowhere.
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/WallClock.hpp"

namespace services {

struct LocalNotificationContent {
  std::string title;
  std::string subtitle;
  std::string body;
  // Extra values handed back with the notification, in order: a text or a flag each.
  std::vector<std::pair<std::string, std::string>> userInfoTexts;
  std::vector<std::pair<std::string, bool>> userInfoFlags;
  std::string smallIcon;  // a resource name ("ic_stat_quietharbor_icon")
  std::string largeIcon;
  bool operator==(const LocalNotificationContent&) const = default;
};

struct PendingNotificationRequest {
  std::string id;
  LocalNotificationContent content;
  engine::WallClock::TimePoint fireAt{};  // the next delivery, calendar time
  bool repeatsDaily = false;
  bool operator==(const PendingNotificationRequest&) const = default;
};

class ILocalNotifications {
 public:
  using PendingCallback = std::function<void(const std::vector<PendingNotificationRequest>&)>;

  virtual ~ILocalNotifications() = default;
  // Reads what is pending from this run's store (once a run, before the other calls).
  virtual void Open() = 0;
  virtual bool IsInitialized() = 0;
  // The player's consent to data processing, as the platform holds it.
  virtual bool DataPrivacyConsent() = 0;
  virtual void CancelAllScheduledNotifications() = 0;
  // Schedules one notification `delay` from now; the id of the request.
  virtual std::string ScheduleNotification(std::chrono::seconds delay,
                                           const LocalNotificationContent& content,
                                           bool repeatsDaily) = 0;
  // The requests still pending, handed to the callback.
  virtual void GetPendingNotifications(const PendingCallback& callback) = 0;
  virtual void CancelNotification(const std::string& id) = 0;
  // Delivers what has fallen due (every frame; nothing is allocated while nothing is due), to a
  // player who is away: nothing is shown while the game is in front.
  virtual void Update() = 0;
  // The game is closing: what is pending goes to the desktop session, where it can show it with
  // the game closed; the next Open takes it back.
  virtual void HandOver() = 0;
};

}  // namespace services
