#pragma once
// A platform notification service that records what the game asks of it, installed for the
// scope's life in place of the platform's own (which comes back afterwards). afterClose false
// plays a web page, which cannot remind anyone once closed.
#include <memory>
#include <vector>

#include "engine/platform/CurrentPlatform.hpp"
#include "engine/platform/NotificationCenter.hpp"

namespace testing_support {

class RecordingNotificationCenter final : public engine::NotificationCenter {
 public:
  int Show(const engine::Notification& notification) override {
    shown.push_back(notification);
    return static_cast<int>(shown.size());
  }
  void Close(int) override {}
  void AskPermission() override { ++asked; }
  bool ShowsAfterClose() const override { return afterClose; }
  void KeepForLater(const std::vector<engine::TimedNotification>& later) override {
    kept = later;
    ++keptCalls;
  }

  bool afterClose = true;
  int asked = 0;
  int keptCalls = 0;
  std::vector<engine::Notification> shown;
  std::vector<engine::TimedNotification> kept;
};

class RecordingNotificationsScope {
 public:
  explicit RecordingNotificationsScope(bool afterClose = true)
      : kept_(engine::platform::Current()) {
    center->afterClose = afterClose;
    engine::Platform platform = kept_;
    platform.notifications = center;
    engine::platform::Use(std::move(platform));
  }
  ~RecordingNotificationsScope() { engine::platform::Use(kept_); }
  RecordingNotificationsScope(const RecordingNotificationsScope&) = delete;
  RecordingNotificationsScope& operator=(const RecordingNotificationsScope&) = delete;

  std::shared_ptr<RecordingNotificationCenter> center =
      std::make_shared<RecordingNotificationCenter>();

 private:
  engine::Platform kept_;
};

}  // namespace testing_support
