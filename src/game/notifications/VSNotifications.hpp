#pragma once
// The reminder for an absent player: a local notification 30 seconds after the level number
// changes, repeated daily, quoting the new level. Each scheduling first cancels everything
// pending, so at most one reminder is ever pending (the requests are kept in the store, so this
// holds across runs). A second message, about the boss, is prepared but not scheduled. The
// player's reminder switch turns the whole of it off.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TovuSingleton.hpp"
#include "engine/Ref.hpp"
#include "services/notifications/LocalNotifications.hpp"

namespace vs {

class ZRGameManager;

class VSNotifications : public tovu::TovuSingleton<VSNotifications> {
 public:
  static constexpr const char* Title = "Vardo Siege";
  static constexpr const char* IconName = "ic_stat_quietharbor_icon";
  // The reminder switch of the settings, kept in the store; on until the player turns it off.
  static constexpr const char* kRemindersKey = "isReminders";

  // The local-notification service (the composition root's choice, kept until the engine
  // ends); without one, a service that keeps requests in the store and only logs what is due.
  static void SetService(std::shared_ptr<services::ILocalNotifications> service);
  static services::ILocalNotifications& Service();

  // The loader's entry: makes the singleton under the singleton root.
  static void Initialize();

  // Filled by the last pending-list query; empty until one has answered.
  std::vector<services::PendingNotificationRequest> managingPendingNotificationRequests;

  static bool RemindersOn();
  // Off cancels everything pending; on asks the platform's leave to show notifications (a
  // browser wants it asked from the player's own action, which turning the switch is).
  static void SetRemindersOn(bool on);

  // Cancels everything pending and schedules the daily reminder for the level.
  void PushLocalNotifications(int reward);
  static services::LocalNotificationContent dailNotification(int _reward);
  static services::LocalNotificationContent dailNotificationBoss();
  void GetPendingLocalNotifications();
  void GetPendingLocalNotificationsCallback(
      const std::vector<services::PendingNotificationRequest>& requests);
  // The first stored pending request with that id; none before a query has answered.
  const services::PendingNotificationRequest* notificationRequest(const std::string& id) const;
  void RemoveNotificationFromId(const std::string& id);

  void Awake() override;
  void Start() override;
  // Watches the level number (a change schedules the reminder) and lets due notifications out.
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // Schedules the reminder when the gameplay manager's level number has changed and the switch
  // is on; a level just ended is a calm moment to ask for the platform's leave too.
  void WatchLevel();

  engine::Ref<ZRGameManager> watched_;
  std::optional<int> seenLevel_;
};

}  // namespace vs
