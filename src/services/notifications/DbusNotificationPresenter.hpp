#pragma once
// Shows notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus). The bus is spoken to on a worker thread of its own, so a frame never
// waits for it; what came of each notification is logged on the main thread through `post`.
// With no session bus, or no service answering on it, the notification is logged and shown
// nowhere.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "services/notifications/NotificationPresenter.hpp"

namespace services {

class DbusNotificationPresenter : public INotificationPresenter {
 public:
  using Post = std::function<void(std::function<void()>)>;

  // iconFolder: where "NAME.png" is looked for when a notification names an icon.
  DbusNotificationPresenter(std::string iconFolder, Post post);
  ~DbusNotificationPresenter() override;
  DbusNotificationPresenter(const DbusNotificationPresenter&) = delete;
  DbusNotificationPresenter& operator=(const DbusNotificationPresenter&) = delete;

  void Show(const LocalNotificationContent& content) override;

  // Whether the environment names a session bus at all.
  static bool SessionBusNamed();

  // The icon file for a name: FOLDER/NAME.png when NAME is a plain file name (letters, digits,
  // '_', '-', '.', not starting with '.') and that file lies inside the folder; otherwise empty,
  // and the notification goes out without an icon.
  static std::string IconFile(const std::string& iconFolder, const std::string& name);
  // The summary and the body as they are sent: cut to their bounds, and the body's markup
  // characters escaped (the service reads the body as markup; stored text is shown as written).
  static std::string SummaryText(const LocalNotificationContent& content);
  static std::string BodyMarkup(const LocalNotificationContent& content);

 private:
  struct Job {
    LocalNotificationContent content;
    std::string icon;
  };
  void Work();

  std::string iconFolder_;
  Post post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace services
