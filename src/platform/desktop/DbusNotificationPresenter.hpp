#pragma once
// Shows notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus). The bus is spoken to on a worker thread of its own, so a frame never
// waits for it; what came of each notification is logged on the main thread through `post`.
// With no session bus, or no service answering on it, the notification is logged and shown
// nowhere.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/NotificationCenter.hpp"

struct DBusConnection;

namespace desktop {

class DbusNotificationPresenter : public engine::NotificationCenter {
 public:
  using Post = std::function<void(std::function<void()>)>;

  // iconFolder: where "NAME.png" is looked for when a notification names an icon; empty: the
  // icons/ folder of the resources in use.
  DbusNotificationPresenter(std::string iconFolder, Post post);
  ~DbusNotificationPresenter() override;
  DbusNotificationPresenter(const DbusNotificationPresenter&) = delete;
  DbusNotificationPresenter& operator=(const DbusNotificationPresenter&) = delete;

  int Show(const engine::Notification& content) override;
  void Close(int handle) override;

  // Whether the environment names a session bus at all.
  static bool SessionBusNamed();

  // The icon file for a name: FOLDER/NAME.png when NAME is a plain file name (letters, digits,
  // '_', '-', '.', not starting with '.') and that file lies inside the folder; otherwise empty,
  // and the notification goes out without an icon.
  static std::string IconFile(const std::string& iconFolder, const std::string& name);
  // The summary and the body as they are sent: cut to their bounds, and the body's markup
  // characters escaped (the service reads the body as markup; stored text is shown as written).
  static std::string SummaryText(const engine::Notification& content);
  static std::string BodyMarkup(const engine::Notification& content);

 private:
  struct Job {
    engine::Notification content;
    std::string icon;
    int handle = 0;
    bool close = false;  // take notification `handle` down
  };
  void Work();
  // Worker: asks the service to take down what `handle` showed.
  void CloseShown(DBusConnection* connection, int handle);

  std::string iconFolder_;
  Post post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  int nextHandle_ = 1;
  bool stopping_ = false;
  std::map<int, std::uint32_t> shownIds_;  // worker only: the service's id of each handle
  std::thread worker_;
};

}  // namespace desktop
