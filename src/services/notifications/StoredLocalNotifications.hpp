#pragma once
// The local-notification service of the desktop: the pending requests are kept in the store
// under "tovu.local_notifications.pending" (so they outlive the run), and one that falls due
// while the game runs goes to the presenter, unless the game is in front (the player is playing):
// then it is not shown, and moves on as if it had been. A request that fell due while the game
// was not running is not shown late: a daily one moves on to its next time, a single one is
// dropped. Where the desktop session can, it shows the pending ones while the game is closed; a
// page shows them itself at their times while its tab is hidden (the presenter hears of each
// change).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/notifications/LocalNotifications.hpp"
#include "services/notifications/NotificationPresenter.hpp"
#include "services/notifications/SessionReminders.hpp"

namespace services {

class StoredLocalNotifications : public ILocalNotifications {
 public:
  static constexpr std::string_view StoreKey = "tovu.local_notifications.pending";

  // session: who shows reminders with the game closed (none: nobody); inFront: whether the
  // player has the game in front (by default the window's focus).
  explicit StoredLocalNotifications(std::shared_ptr<INotificationPresenter> presenter,
                                    std::shared_ptr<ISessionReminders> session = nullptr,
                                    std::function<bool()> inFront = nullptr);

  void Open() override;
  bool IsInitialized() override { return true; }
  bool DataPrivacyConsent() override { return true; }
  void CancelAllScheduledNotifications() override;
  std::string ScheduleNotification(std::chrono::seconds delay,
                                   const LocalNotificationContent& content,
                                   bool repeatsDaily) override;
  void GetPendingNotifications(const PendingCallback& callback) override;
  void CancelNotification(const std::string& id) override;
  void Update() override;
  void HandOver() override;

  INotificationPresenter& Presenter() { return *presenter_; }

  // The stored form and back; a text that is no list of requests gives false. A request of
  // the list that does not read (a missing or mistyped field, text that is not UTF-8) is left
  // out, and what was wrong with it, naming its id, goes to dropped.
  static std::string WriteStoredText(const std::vector<PendingNotificationRequest>& requests,
                                     long long nextId);
  static bool ReadStoredText(std::string_view text, std::vector<PendingNotificationRequest>& out,
                             long long& nextId, std::string& problem,
                             std::vector<std::string>* dropped = nullptr);

 private:
  // Opens on first use when nobody did.
  void EnsureLoaded();
  void Save();
  // Notes the next due time and tells the presenter what is pending now.
  void NoteEarliest();

  std::shared_ptr<INotificationPresenter> presenter_;
  std::shared_ptr<ISessionReminders> session_;
  std::function<bool()> inFront_;
  std::vector<PendingNotificationRequest> requests_;
  long long nextId_ = 1;
  bool loaded_ = false;
  engine::WallClock::TimePoint earliest_ = engine::WallClock::TimePoint::max();
};

}  // namespace services
