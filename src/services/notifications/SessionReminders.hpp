#pragma once
// Reminders the desktop session shows while the game is closed. When the game ends, what is
// pending is handed to the session's timers; at the next start the game takes it back and shows
// its own again. The desktop one is a systemd user timer per reminder; the fake records.
#include <string>
#include <thread>
#include <vector>

#include "services/notifications/LocalNotifications.hpp"

namespace services {

class ISessionReminders {
 public:
  virtual ~ISessionReminders() = default;
  // Why the session cannot show a reminder with the game closed; empty when it can.
  virtual std::string Unavailable() = 0;
  // Hands the requests to the session, each at its time (and every day at that time of day if it
  // repeats daily), in place of whatever was handed before. False when the session refused
  // (the log says why).
  virtual bool HandOver(const std::vector<PendingNotificationRequest>& requests) = 0;
  // Takes back everything handed over earlier.
  virtual void TakeBack() = 0;
};

// A systemd user timer per reminder ("vardo-siege-reminder-ID.timer"), made with systemd-run and
// firing notify-send. The programs are fixed paths and every text goes as its own argument,
// never through a shell. Taking back runs off the main thread; handing over (at quit) waits
// for it first.
class SystemdUserReminders : public ISessionReminders {
 public:
  static constexpr const char* UnitPrefix = "vardo-siege-reminder-";

  // iconPath: the picture notify-send shows (may be empty).
  explicit SystemdUserReminders(std::string iconPath);
  ~SystemdUserReminders() override;
  SystemdUserReminders(const SystemdUserReminders&) = delete;
  SystemdUserReminders& operator=(const SystemdUserReminders&) = delete;

  std::string Unavailable() override;
  bool HandOver(const std::vector<PendingNotificationRequest>& requests) override;
  void TakeBack() override;

  // The systemd-run arguments that hand one request over (after the program's own name), with
  // notify-send at that path. The calendar time is local: "*-*-* 14:03:27" daily, else
  // "2026-09-01 14:03:27".
  static std::vector<std::string> RunArguments(const PendingNotificationRequest& request,
                                               const std::string& notifySend,
                                               const std::string& iconPath);

 private:
  void WaitForTakeBack();

  std::string iconPath_;
  std::thread takingBack_;
};

// For tests: what was handed over and taken back; unavailable when told so.
class FakeSessionReminders : public ISessionReminders {
 public:
  std::string unavailable;
  std::vector<PendingNotificationRequest> handed;
  int takenBack = 0;

  std::string Unavailable() override { return unavailable; }
  bool HandOver(const std::vector<PendingNotificationRequest>& requests) override {
    if (!unavailable.empty()) return false;
    handed = requests;
    return true;
  }
  void TakeBack() override {
    ++takenBack;
    handed.clear();
  }
};

}  // namespace services
