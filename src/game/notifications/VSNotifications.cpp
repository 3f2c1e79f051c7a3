#include "game/notifications/VSNotifications.hpp"

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "services/notifications/StoredLocalNotifications.hpp"

namespace vs {

namespace {

using namespace std::chrono_literals;

// Let go with the engine (engine/RunState.hpp), on the main thread: a desktop service ends its
// worker then.
struct InstalledNotifications {
  std::shared_ptr<services::ILocalNotifications> service;
};
std::shared_ptr<services::ILocalNotifications>& NotificationService() {
  return engine::RunSlot<InstalledNotifications>().service;
}

services::LocalNotificationContent ReminderContent(std::string body) {
  services::LocalNotificationContent c;
  c.title = VSNotifications::Title;
  c.subtitle = "";
  c.body = std::move(body);
  c.userInfoTexts = {{"string", "OK"}};
  c.userInfoFlags = {{"bool", true}};
  c.smallIcon = VSNotifications::IconName;
  c.largeIcon = VSNotifications::IconName;
  return c;
}

}  // namespace

void VSNotifications::SetService(std::shared_ptr<services::ILocalNotifications> service) {
  NotificationService() = std::move(service);
}

services::ILocalNotifications& VSNotifications::Service() {
  auto& service = NotificationService();
  // The fallback is made only when nothing was set, so a service of your own should be set before
  // the first call that needs one.
  if (!service) service = std::make_shared<services::StoredLocalNotifications>(nullptr);
  return *service;
}

void VSNotifications::Initialize() { InstantiateSingleton(true); }

services::LocalNotificationContent VSNotifications::dailNotification(int _reward) {
  return ReminderContent("We miss you try to beat you maximum score of " + std::to_string(_reward));
}

services::LocalNotificationContent VSNotifications::dailNotificationBoss() {
  return ReminderContent("The boss is almost dead,  start the game to finish him off;");
}

bool VSNotifications::RemindersOn() {
  auto* store = engine::Engine::CurrentStore();
  return store ? store->LoadBool(kRemindersKey, true) : true;
}

void VSNotifications::SetRemindersOn(bool on) {
  if (auto* store = engine::Engine::CurrentStore()) store->SaveBool(kRemindersKey, on);
  if (on)
    engine::platform::Notifications().AskPermission();
  else
    Service().CancelAllScheduledNotifications();
}

// Cancelling first keeps repeated level changes from piling up reminders. It clears everything
// scheduled with the service, not just the reminders made here.
void VSNotifications::PushLocalNotifications(int reward) {
  services::ILocalNotifications& service = Service();
  service.CancelAllScheduledNotifications();
  service.ScheduleNotification(30s, dailNotification(reward), true);
}

void VSNotifications::GetPendingLocalNotifications() {
  Service().GetPendingNotifications(
      [self = engine::Ref<VSNotifications>(this)](
          const std::vector<services::PendingNotificationRequest>& requests) {
        if (self) self->GetPendingLocalNotificationsCallback(requests);
      });
}

void VSNotifications::GetPendingLocalNotificationsCallback(
    const std::vector<services::PendingNotificationRequest>& requests) {
  managingPendingNotificationRequests = requests;
}

// Searches the copy from the last answer, so it finds nothing before one has arrived. The pointer
// leads into that list and must not be kept past the next answer.
const services::PendingNotificationRequest* VSNotifications::notificationRequest(
    const std::string& id) const {
  for (const auto& r : managingPendingNotificationRequests)
    if (r.id == id) return &r;
  return nullptr;
}

void VSNotifications::RemoveNotificationFromId(const std::string& id) {
  // The local copy still holds the request until the pending list is fetched again.
  Service().CancelNotification(id);
}

void VSNotifications::Awake() {
  TovuSingleton::Awake();
  // Opened in Awake, so that Start can already ask whether the service is initialized.
  Service().Open();
}

void VSNotifications::Start() {
  TovuSingleton::Start();
  services::ILocalNotifications& service = Service();
  [[maybe_unused]] const bool consent = service.DataPrivacyConsent();
  if (service.IsInitialized()) engine::Log::Info("Notifications init!");
}

void VSNotifications::WatchLevel() {
  if (!watched_) watched_ = ZRGameManager::ExistingInstance();
  // The manager reads the stored level at its start; before that its number means nothing.
  if (!watched_ || !watched_->Started()) return;
  const int level = watched_->Level();
  if (seenLevel_ && *seenLevel_ != level && RemindersOn()) {
    PushLocalNotifications(level);
    engine::platform::Notifications().AskPermission();
  }
  seenLevel_ = level;
}

void VSNotifications::Update() {
  WatchLevel();
  Service().Update();
}

// A level won in the very frame the game is left still schedules its reminder.
void VSNotifications::OnApplicationPause(bool paused) {
  // Only going into the pause matters; after the return, Update does the watching again.
  if (paused) WatchLevel();
}

void VSNotifications::OnApplicationQuit() {
  WatchLevel();
  // Closed, the game shows nothing itself: the desktop session shows the reminder from here.
  Service().HandOver();
  TovuSingleton::OnApplicationQuit();
}

}  // namespace vs
