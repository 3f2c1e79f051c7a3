#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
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

// org.freedesktop.Notifications on that bus, in a child process (libdbus keeps locks of its
// own across the connections of one process): it answers Notify with id 7 and writes a line
// for each Notify and CloseNotification it was sent.
class FakeNotificationService {
 public:
  struct Notify {
    std::string app, icon, summary, body;
  };

  explicit FakeNotificationService(const std::string& address) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      ::_exit(Serve(address, fds[1]));
    }
    ::close(fds[1]);
    from_ = fds[0];
    named_ = pid_ > 0 && ReadLine(5s) == "named";
  }
  ~FakeNotificationService() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (from_ >= 0) ::close(from_);
  }
  FakeNotificationService(const FakeNotificationService&) = delete;
  FakeNotificationService& operator=(const FakeNotificationService&) = delete;

  bool Named() const { return named_; }
  // The next call the service was sent ("notify" or "close 7"), within two seconds; the
  // Notify's arguments go to `notify`.
  std::string NextCall(Notify* notify = nullptr) {
    std::string line = ReadLine(2s);
    if (line.rfind("notify\t", 0) != 0) return line;
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
      fields.push_back(line.substr(at, tab - at));
    fields.push_back(line.substr(at));
    if (notify && fields.size() == 5)
      *notify = {fields[1], fields[2], fields[3], Unescape(fields[4])};
    return "notify";
  }

 private:
  static std::string Escape(const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c) out += *c == '\n' ? std::string("\\n") : std::string(1, *c);
    return out;
  }
  static std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
        out += '\n';
        ++i;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  static std::string NextString(DBusMessageIter& args) {
    const char* text = "";
    if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
      dbus_message_iter_get_basic(&args, &text);
    dbus_message_iter_next(&args);
    return Escape(text);
  }
  static void Write(int to, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(to, text.data(), text.size()) < 0) ::_exit(3);
  }

  // The child: serves until it is told to stop.
  static int Serve(const std::string& address, int to) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
    if (!connection || !dbus_bus_register(connection, &error) ||
        dbus_bus_request_name(connection, "org.freedesktop.Notifications",
                              DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
      return 1;
    Write(to, "named");
    while (dbus_connection_read_write(connection, 100)) {
      while (DBusMessage* message = dbus_connection_pop_message(connection)) {
        if (dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify")) {
          DBusMessageIter args;
          dbus_message_iter_init(message, &args);
          std::string line = "notify\t" + NextString(args);
          dbus_message_iter_next(&args);                                // replaces id
          for (int i = 0; i < 3; ++i) line += "\t" + NextString(args);  // icon, summary, body
          Write(to, line);
          DBusMessage* reply = dbus_message_new_method_return(message);
          const dbus_uint32_t id = 7;
          dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
          dbus_connection_send(connection, reply, nullptr);
          dbus_message_unref(reply);
        } else if (dbus_message_is_method_call(message, "org.freedesktop.Notifications",
                                               "CloseNotification")) {
          dbus_uint32_t id = 0;
          if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID))
            Write(to, "close " + std::to_string(id));
        }
        dbus_message_unref(message);
      }
    }
    return 0;
  }

  std::string ReadLine(std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    for (;;) {
      if (const auto end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd wait{from_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) <= 0) return {};
      char chunk[512];
      const ssize_t got = ::read(from_, chunk, sizeof chunk);
      if (got <= 0) return {};
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  pid_t pid_ = -1;
  int from_ = -1;
  bool named_ = false;
  std::string buffer_;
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
    desktop::DbusNotificationPresenter presenter(icons.string(), nullptr);
    const int handle = presenter.Show({"Vardo Siege", "Day 2", "Your reward waits", "bell", ""});
    ASSERT_GT(handle, 0);
    FakeNotificationService::Notify first;
    ASSERT_EQ(service.NextCall(&first), "notify");
    EXPECT_EQ(first.app, "Vardo Siege");
    EXPECT_EQ(first.summary, "Vardo Siege");
    EXPECT_EQ(first.body, "Day 2\nYour reward waits") << "the subtitle heads the body";
    EXPECT_EQ(first.icon, fs::absolute(icons / "bell.png").string());

    presenter.Close(handle);
    presenter.Close(handle);  // closed already: nothing more is sent
    presenter.Close(0);
    EXPECT_EQ(service.NextCall(), "close 7");
    presenter.Show({"Vardo Siege", "", "Still here", "no-such-icon", ""});
    FakeNotificationService::Notify second;
    EXPECT_EQ(service.NextCall(&second), "notify") << "the second close sent nothing";
    EXPECT_EQ(second.icon, "") << "an icon not in the game's folder is no icon at all";
  }
  EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Info,
                                 "shown by the desktop's notification service, id 7"));
  fs::remove_all(icons);
}

}  // namespace
