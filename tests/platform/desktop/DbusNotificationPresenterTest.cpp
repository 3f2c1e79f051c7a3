#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.hpp"
#include "platform/desktop/DbusNotificationPresenter.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A session bus of our own, started for the test and ended with it.
class PrivateBus {
 public:
  PrivateBus() {
    FILE* out =
        ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!out) return;
    char line[512];
    if (std::fgets(line, sizeof line, out)) address_ = line;
    if (std::fgets(line, sizeof line, out)) pid_ = std::atoi(line);
    ::pclose(out);
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r'))
      address_.pop_back();
  }
  ~PrivateBus() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  const std::string& Address() const { return address_; }
  bool Running() const { return !address_.empty() && pid_ > 0; }

 private:
  std::string address_;
  int pid_ = 0;
};

// org.freedesktop.Notifications on that bus: keeps what Notify and CloseNotification were sent
// and answers Notify with id 7.
class FakeNotificationService {
 public:
  struct Notify {
    std::string app, icon, summary, body;
  };

  explicit FakeNotificationService(const std::string& address) {
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_ && dbus_bus_register(connection_, &error))
      named_ = dbus_bus_request_name(connection_, "org.freedesktop.Notifications",
                                     DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                     &error) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
    dbus_error_free(&error);
    if (named_) thread_ = std::thread([this] { Serve(); });
  }
  ~FakeNotificationService() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (connection_) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  FakeNotificationService(const FakeNotificationService&) = delete;
  FakeNotificationService& operator=(const FakeNotificationService&) = delete;

  bool Named() const { return named_; }
  // What Notify was sent, once it was sent `count` times (waiting up to two seconds).
  std::vector<Notify> Notified(std::size_t count) {
    for (int i = 0; i < 200; ++i, std::this_thread::sleep_for(10ms)) {
      std::lock_guard lock(mutex_);
      if (notified_.size() >= count) break;
    }
    std::lock_guard lock(mutex_);
    return notified_;
  }
  std::vector<dbus_uint32_t> Closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }

 private:
  static std::string NextString(DBusMessageIter& args) {
    const char* text = "";
    if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
      dbus_message_iter_get_basic(&args, &text);
    dbus_message_iter_next(&args);
    return text;
  }

  void Serve() {
    while (!stop_ && dbus_connection_read_write(connection_, 20)) {
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
          DBusMessageIter args;
          dbus_message_iter_init(message, &args);
          Notify n;
          n.app = NextString(args);
          dbus_message_iter_next(&args);  // replaces id
          n.icon = NextString(args);
          n.summary = NextString(args);
          n.body = NextString(args);
          {
            std::lock_guard lock(mutex_);
            notified_.push_back(n);
          }
          DBusMessage* reply = dbus_message_new_method_return(message);
          const dbus_uint32_t id = 7;
          dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
          dbus_connection_send(connection_, reply, nullptr);
          dbus_message_unref(reply);
        } else if (dbus_message_is_method_call(message, "org.freedesktop.Notifications",
                                               "CloseNotification")) {
          dbus_uint32_t id = 0;
          if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
            std::lock_guard lock(mutex_);
            closed_.push_back(id);
          }
        }
        dbus_message_unref(message);
      }
    }
  }

  DBusConnection* connection_ = nullptr;
  bool named_ = false;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Notify> notified_;
  std::vector<dbus_uint32_t> closed_;
  std::thread thread_;
};

// DBUS_SESSION_BUS_ADDRESS for the test's length.
class SessionBusAddress {
 public:
  explicit SessionBusAddress(const std::string& address) {
    if (const char* had = std::getenv("DBUS_SESSION_BUS_ADDRESS")) kept_ = had;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  ~SessionBusAddress() {
    if (kept_)
      ::setenv("DBUS_SESSION_BUS_ADDRESS", kept_->c_str(), 1);
    else
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  SessionBusAddress(const SessionBusAddress&) = delete;
  SessionBusAddress& operator=(const SessionBusAddress&) = delete;

 private:
  std::optional<std::string> kept_;
};

TEST(DbusNotificationPresenterTest, ShowsAndClosesThroughTheSessionBus) {
  PrivateBus bus;
  if (!bus.Running()) GTEST_SKIP() << "no dbus-daemon to start a session bus with";
  FakeNotificationService service(bus.Address());
  ASSERT_TRUE(service.Named());
  const fs::path icons = fs::temp_directory_path() / "vardo-dbus-icons";
  fs::create_directories(icons);
  std::ofstream(icons / "bell.png") << "png";

  engine::Log::Capture capture;
  {
    SessionBusAddress session(bus.Address());
    platform::desktop::DbusNotificationPresenter presenter(icons.string(), nullptr);
    const int handle = presenter.Show({"Vardo Siege", "Day 2", "Your reward waits", "bell", ""});
    ASSERT_GT(handle, 0);
    const auto first = service.Notified(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].app, "Vardo Siege");
    EXPECT_EQ(first[0].summary, "Vardo Siege");
    EXPECT_EQ(first[0].body, "Day 2\nYour reward waits") << "the subtitle heads the body";
    EXPECT_EQ(first[0].icon, fs::absolute(icons / "bell.png").string());

    presenter.Close(handle);
    presenter.Close(handle);  // closed already: nothing more is sent
    presenter.Close(0);
    // The bus keeps order: once the next notification arrives, every close before it has too.
    presenter.Show({"Vardo Siege", "", "Still here", "no-such-icon", ""});
    const auto both = service.Notified(2);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].icon, "no-such-icon") << "an icon not in the folder is the theme's";
    EXPECT_EQ(service.Closed(), std::vector<dbus_uint32_t>{7});
  }
  EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Info,
                                 "shown by the desktop's notification service, id 7"));
  fs::remove_all(icons);
}

}  // namespace
