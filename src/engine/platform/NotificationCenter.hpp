#pragma once
// The desktop's notifications: a notification shown now (the services decide when one is due).
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Notification {
  std::string title;
  std::string subtitle;
  std::string body;
  std::string smallIcon;  // a resource name: "NAME.png" in the icons folder, or a theme's icon
  std::string largeIcon;  // preferred over the small one
};

// A notification still to come: due `in` from now, and every day after that when daily.
struct TimedNotification {
  Notification notification;
  std::chrono::milliseconds in{0};
  bool daily = false;
};

// What a notification may carry to the desktop: a title and a body of a few lines each. The
// stored list comes from the store, so a longer text is cut (at a whole character, with "…").
inline constexpr std::size_t kNotificationTitleBytes = 256;
inline constexpr std::size_t kNotificationBodyBytes = 2048;
// How much of a notification's text one log line shows.
inline constexpr std::size_t kNotificationLogBytes = 160;

// The length of the UTF-8 character that starts at text[at]; 0 when the bytes there are none.
std::size_t Utf8CharLength(std::string_view text, std::size_t at);
// At most maxBytes of text, cut before a whole character and ended with "…" when cut.
std::string NotificationTextCut(std::string_view text, std::size_t maxBytes);

// The title and body in one line, for the log: cut to kNotificationLogBytes, and every
// control character or byte that is not UTF-8 shown as '?', so the line stays one line.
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
  // Asks the player's leave to show notifications where the platform wants it asked (a browser
  // does); where it was given or refused already, asks nothing.
  virtual void AskPermission() {}
  // Whether a notification can still come once the game is closed (a plain web page cannot).
  virtual bool ShowsAfterClose() const { return true; }
  // The notifications to come, for a platform that shows them on its own while the game's frames
  // stand still (a page in a hidden tab gets none); in place of the list handed before.
  virtual void KeepForLater(const std::vector<TimedNotification>&) {}
};

}  // namespace engine
