#include "platform/desktop/DbusNotificationPresenter.hpp"

#include <dbus/dbus.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace desktop {

namespace {

constexpr const char* kNotifyService = "org.freedesktop.Notifications";
constexpr const char* kNotifyPath = "/org/freedesktop/Notifications";
constexpr const char* kNotifyInterface = "org.freedesktop.Notifications";
constexpr int kNotifyReplyTimeoutMs = 3000;

struct DbusConnectionCloser {
  void operator()(DBusConnection* c) const {
    dbus_connection_close(c);
    dbus_connection_unref(c);
  }
};
struct DbusMessageUnref {
  void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using DbusConnectionPtr = std::unique_ptr<DBusConnection, DbusConnectionCloser>;
using DbusMessagePtr = std::unique_ptr<DBusMessage, DbusMessageUnref>;

struct DbusErrorScope {
  DBusError error;
  DbusErrorScope() { dbus_error_init(&error); }
  ~DbusErrorScope() { dbus_error_free(&error); }
  bool Set() const { return dbus_error_is_set(&error); }
  std::string Text() const { return Set() && error.message ? error.message : "no answer"; }
};

// libdbus stops the process on text that is not UTF-8; such text is left out.
const char* DbusSafeText(const std::string& text) {
  return dbus_validate_utf8(text.c_str(), nullptr) ? text.c_str() : "";
}

// The Notify call: app name, replaces id, icon, summary, body, actions, hints, timeout.
DbusMessagePtr NotifyMessage(const engine::Notification& c, const std::string& icon) {
  DbusMessagePtr msg(
      dbus_message_new_method_call(kNotifyService, kNotifyPath, kNotifyInterface, "Notify"));
  if (!msg) return nullptr;
  DBusMessageIter args;
  dbus_message_iter_init_append(msg.get(), &args);
  const std::string summaryText = DbusNotificationPresenter::SummaryText(c);
  const std::string bodyText = DbusNotificationPresenter::BodyMarkup(c);
  const char* app = DbusSafeText(summaryText);
  const dbus_uint32_t replaces = 0;
  const char* iconText = DbusSafeText(icon);
  const char* summary = DbusSafeText(summaryText);
  const char* body = DbusSafeText(bodyText);
  const dbus_int32_t timeout = -1;
  DBusMessageIter actions;
  DBusMessageIter hints;
  const bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &iconText) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body) &&
                  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
                  dbus_message_iter_close_container(&args, &actions) &&
                  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
                  dbus_message_iter_close_container(&args, &hints) &&
                  dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
  return ok ? std::move(msg) : nullptr;
}

// The CloseNotification call for the service's id of a notification.
DbusMessagePtr CloseMessage(dbus_uint32_t id) {
  DbusMessagePtr msg(dbus_message_new_method_call(kNotifyService, kNotifyPath, kNotifyInterface,
                                                  "CloseNotification"));
  if (!msg || !dbus_message_append_args(msg.get(), DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID))
    return nullptr;
  return msg;
}

}  // namespace

DbusNotificationPresenter::DbusNotificationPresenter(std::string iconFolder, Post post)
    : iconFolder_(std::move(iconFolder)), post_(std::move(post)) {}

DbusNotificationPresenter::~DbusNotificationPresenter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool DbusNotificationPresenter::SessionBusNamed() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address && *address;
}

std::string DbusNotificationPresenter::IconFile(const std::string& iconFolder,
                                                const std::string& name) {
  if (name.empty() || name.front() == '.' || name.size() > 128) return {};
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return {};
  std::error_code ec;
  const auto folder =
      std::filesystem::weakly_canonical(std::filesystem::absolute(iconFolder, ec), ec);
  if (ec) return {};
  // Resolved, so a link in the folder that leads out of it is no icon either.
  const auto file = std::filesystem::weakly_canonical(folder / (name + ".png"), ec);
  if (ec || file.parent_path() != folder || !std::filesystem::is_regular_file(file, ec)) return {};
  return file.string();
}

std::string DbusNotificationPresenter::SummaryText(const engine::Notification& content) {
  return engine::NotificationTextCut(content.title, engine::kNotificationTitleBytes);
}

std::string DbusNotificationPresenter::BodyMarkup(const engine::Notification& content) {
  const std::string text = engine::NotificationTextCut(
      content.subtitle.empty() ? content.body : content.subtitle + "\n" + content.body,
      engine::kNotificationBodyBytes);
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

int DbusNotificationPresenter::Show(const engine::Notification& content) {
  if (!SessionBusNamed()) {
    engine::LogNotificationNotShown(content);
    return 0;
  }
  int handle = 0;
  {
    std::lock_guard lock(mutex_);
    handle = nextHandle_++;
    const std::string folder =
        iconFolder_.empty() ? (engine::Resources::Root() / "icons").string() : iconFolder_;
    jobs_.push_back(
        Job{content,
            IconFile(folder, content.largeIcon.empty() ? content.smallIcon : content.largeIcon),
            handle});
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
  }
  wake_.notify_one();
  return handle;
}

void DbusNotificationPresenter::Close(int handle) {
  if (handle <= 0) return;
  {
    std::lock_guard lock(mutex_);
    if (!worker_.joinable()) return;  // nothing was ever sent
    jobs_.push_back(Job{{}, {}, handle, true});
  }
  wake_.notify_one();
}

void DbusNotificationPresenter::CloseShown(DBusConnection* connection, int handle) {
  auto it = shownIds_.find(handle);
  if (it == shownIds_.end()) return;  // never shown, or closed already
  const dbus_uint32_t id = it->second;
  shownIds_.erase(it);
  if (!connection) return;
  if (DbusMessagePtr msg = CloseMessage(id)) {
    dbus_connection_send(connection, msg.get(), nullptr);
    dbus_connection_flush(connection);
  }
}

void DbusNotificationPresenter::Work() {
  DbusConnectionPtr connection;
  std::string connectProblem;
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (job.close) {
      CloseShown(connection.get(), job.handle);
      continue;
    }
    if (!connection) {
      DbusErrorScope error;
      connection.reset(dbus_bus_get_private(DBUS_BUS_SESSION, &error.error));
      if (connection) dbus_connection_set_exit_on_disconnect(connection.get(), false);
      connectProblem = error.Text();
    }
    std::string outcome;
    bool shown = false;
    if (!connection) {
      outcome = "the session bus does not answer (" + connectProblem + ")";
    } else if (DbusMessagePtr msg = NotifyMessage(job.content, job.icon); !msg) {
      outcome = "the message could not be built";
    } else {
      DbusErrorScope error;
      DbusMessagePtr reply(dbus_connection_send_with_reply_and_block(
          connection.get(), msg.get(), kNotifyReplyTimeoutMs, &error.error));
      dbus_uint32_t id = 0;
      if (reply && dbus_message_get_args(reply.get(), &error.error, DBUS_TYPE_UINT32, &id,
                                         DBUS_TYPE_INVALID)) {
        shown = true;
        shownIds_[job.handle] = id;
        outcome = "id " + std::to_string(id);
      } else {
        outcome = "no notification service answered (" + error.Text() + ")";
      }
      if (!dbus_connection_get_is_connected(connection.get())) connection.reset();
    }
    const std::string line = "Notification " + engine::NotificationForLog(job.content) +
                             (shown ? " shown by the desktop's notification service, " + outcome
                                    : ": " + outcome + "; nothing is shown");
    auto report = [line, shown] {
      if (shown)
        engine::Log::Info(line);
      else
        engine::Log::Warning(line);
    };
    if (post_)
      post_(std::move(report));
    else
      report();
  }
}

}  // namespace desktop
