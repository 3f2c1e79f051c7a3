#include "services/notifications/SessionReminders.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/Log.hpp"

extern char** environ;  // NOLINT(readability-redundant-declaration): posix_spawn's environment

namespace services {

namespace {

// The programs, at fixed places only: no PATH the player's environment sets chooses what runs.
std::string SessionProgram(const char* name) {
  for (const char* dir : {"/usr/bin/", "/bin/"}) {
    std::string path = std::string(dir) + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// Runs the program with exactly these arguments (no shell), its input and output on /dev/null,
// and waits for it: its exit status, or -1 when it could not run or did not exit.
int RunSessionProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// systemd replaces $NAME in a command line when it runs it; "$$" stands for a plain "$".
std::string ForSystemdCommandLine(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

// A unit name from a request id: letters, digits, '-' and '_' only (the id comes from the store).
std::string ReminderUnitId(std::string_view id) {
  std::string out;
  for (const char c : id)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_')
      out += c;
  return out.empty() ? std::string("0") : out.substr(0, 64);
}

std::string ReminderCalendar(const PendingNotificationRequest& request) {
  const std::time_t at = std::chrono::system_clock::to_time_t(request.fireAt);
  std::tm local{};
  localtime_r(&at, &local);
  char text[32];
  std::strftime(text, sizeof text, request.repeatsDaily ? "*-*-* %H:%M:%S" : "%Y-%m-%d %H:%M:%S",
                &local);
  return text;
}

}  // namespace

SystemdUserReminders::SystemdUserReminders(std::string iconPath) : iconPath_(std::move(iconPath)) {}

SystemdUserReminders::~SystemdUserReminders() { WaitForTakeBack(); }

void SystemdUserReminders::WaitForTakeBack() {
  if (takingBack_.joinable()) takingBack_.join();
}

std::string SystemdUserReminders::Unavailable() {
  if (SessionProgram("systemd-run").empty() || SessionProgram("systemctl").empty())
    return "systemd is not installed";
  if (SessionProgram("notify-send").empty()) return "notify-send is not installed";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (!runtime || !*runtime ||
      !std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec))
    return "no systemd user session manager runs";
  return {};
}

std::vector<std::string> SystemdUserReminders::RunArguments(
    const PendingNotificationRequest& request, const std::string& notifySend,
    const std::string& iconPath) {
  std::vector<std::string> args = {"--user",
                                   "--quiet",
                                   "--unit=" + std::string(UnitPrefix) + ReminderUnitId(request.id),
                                   "--on-calendar=" + ReminderCalendar(request),
                                   "--timer-property=AccuracySec=1s",
                                   "--",
                                   notifySend,
                                   "--app-name=Vardo Siege"};
  if (!iconPath.empty()) args.push_back("--icon=" + ForSystemdCommandLine(iconPath));
  args.emplace_back("--");
  args.push_back(ForSystemdCommandLine(request.content.title));
  args.push_back(ForSystemdCommandLine(request.content.body));
  return args;
}

bool SystemdUserReminders::HandOver(const std::vector<PendingNotificationRequest>& requests) {
  WaitForTakeBack();
  const std::string run = SessionProgram("systemd-run");
  const std::string systemctl = SessionProgram("systemctl");
  const std::string notifySend = SessionProgram("notify-send");
  if (run.empty() || systemctl.empty() || notifySend.empty()) return false;
  // In place of what an earlier run may have left.
  RunSessionProgram(systemctl, {"--user", "stop", std::string(UnitPrefix) + "*.timer"});
  bool all = true;
  for (const auto& request : requests) {
    if (!request.repeatsDaily && request.fireAt <= std::chrono::system_clock::now()) continue;
    const int status = RunSessionProgram(run, RunArguments(request, notifySend, iconPath_));
    if (status != 0) {
      engine::Log::Warning("Local notifications: systemd-run did not take the reminder \"" +
                           request.content.body + "\" (exit " + std::to_string(status) +
                           "); it shows only while the game runs");
      all = false;
    }
  }
  return all;
}

void SystemdUserReminders::TakeBack() {
  WaitForTakeBack();
  const std::string systemctl = SessionProgram("systemctl");
  if (systemctl.empty()) return;
  takingBack_ = std::thread([systemctl] {
    RunSessionProgram(systemctl, {"--user", "stop", std::string(UnitPrefix) + "*.timer"});
  });
}

}  // namespace services
