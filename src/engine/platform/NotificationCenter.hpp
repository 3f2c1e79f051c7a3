#pragma once
// The desktop's notifications: a notification shown now (the services decide when one is due).
#include <string>

namespace engine {

struct Notification {
  std::string title;
  std::string subtitle;
  std::string body;
  std::string smallIcon;  // a resource name: "NAME.png" in the icons folder, or a theme's icon
  std::string largeIcon;  // preferred over the small one
};

// The title and body in one line, for the log.
std::string NotificationForLog(const Notification& notification);
// The information line for a notification that fell due where no service can show it.
void LogNotificationNotShown(const Notification& notification);

class NotificationCenter {
 public:
  virtual ~NotificationCenter() = default;
  // Never blocks: a service in another process is spoken to off the main thread, and what came
  // of the notification is logged. The handle to close it by; 0 when nothing can be shown.
  virtual int Show(const Notification& notification) = 0;
  // Takes a shown notification down; one already gone, or a handle of 0, is let be.
  virtual void Close(int handle) = 0;
};

}  // namespace engine
