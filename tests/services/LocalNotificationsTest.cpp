// The desktop's local notifications: requests kept in the store across runs, delivered once when
// due and again a day later, not shown late after the game was closed, a damaged stored list,
// and a notification with no session bus.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/WallClock.hpp"
#include "services/notifications/DbusNotificationPresenter.hpp"
#include "services/notifications/StoredLocalNotifications.hpp"
#include "support/TestWorld.hpp"

namespace local_notifications_test {

using namespace engine;
using namespace std::chrono_literals;
using services::LocalNotificationContent;
using services::PendingNotificationRequest;
using services::ScriptedNotificationPresenter;
using services::StoredLocalNotifications;
using testing_support::TestWorld;

LocalNotificationContent Reminder(const std::string& body) {
  LocalNotificationContent c;
  c.title = "Vardo Siege";
  c.body = body;
  c.userInfoTexts = {{"string", "OK"}};
  c.userInfoFlags = {{"bool", true}};
  c.smallIcon = c.largeIcon = "ic_stat_quietharbor_icon";
  return c;
}

struct Service {
  std::shared_ptr<ScriptedNotificationPresenter> shown =
      std::make_shared<ScriptedNotificationPresenter>();
  StoredLocalNotifications service{shown};
  Service() { service.Open(); }
  std::vector<PendingNotificationRequest> Pending() {
    std::vector<PendingNotificationRequest> out;
    service.GetPendingNotifications([&](const auto& requests) { out = requests; });
    return out;
  }
};

TEST(LocalNotifications, APendingReminderOutlivesTheRunAndIsShownWhenDueThenDaily) {
  TestWorld world;
  WallClock::Set(WallClock::FromLocal(2026, 9, 1, 12));
  {
    Service first;
    first.service.ScheduleNotification(30s, Reminder("level 4"), true);
  }
  Service next;  // the game started again
  ASSERT_EQ(next.Pending().size(), 1u);
  EXPECT_EQ(next.Pending()[0].content, Reminder("level 4")) << "every field survives the store";

  world.StepSeconds(29);
  next.service.Update();
  EXPECT_TRUE(next.shown->shown.empty());
  world.StepSeconds(2);
  next.service.Update();
  next.service.Update();
  ASSERT_EQ(next.shown->shown.size(), 1u) << "once";
  ASSERT_EQ(next.Pending().size(), 1u) << "a daily one stays pending";
  EXPECT_EQ(next.Pending()[0].fireAt, WallClock::FromLocal(2026, 9, 2, 12) + 30s);

  WallClock::Advance(24h);
  next.service.Update();
  EXPECT_EQ(next.shown->shown.size(), 2u);
}

TEST(LocalNotifications, WhatFellDueWhileTheGameWasClosedIsNotShownLate) {
  TestWorld world;
  WallClock::Set(WallClock::FromLocal(2026, 9, 1, 12));
  {
    Service first;
    first.service.ScheduleNotification(30s, Reminder("daily"), true);
    first.service.ScheduleNotification(60s, Reminder("once"), false);
  }
  WallClock::Advance(50h);
  Service later;
  later.service.Update();
  EXPECT_TRUE(later.shown->shown.empty());
  const auto pending = later.Pending();
  ASSERT_EQ(pending.size(), 1u) << "the single one is dropped";
  EXPECT_EQ(pending[0].content.body, "daily");
  EXPECT_EQ(pending[0].fireAt, WallClock::FromLocal(2026, 9, 4, 12) + 30s) << "its next time";
}

TEST(LocalNotifications, CancellingOneOrAllIsKeptAndADamagedListIsAnErrorNamingTheKey) {
  TestWorld world;
  {
    Service s;
    const std::string a = s.service.ScheduleNotification(30s, Reminder("a"), true);
    s.service.ScheduleNotification(30s, Reminder("b"), true);
    s.service.CancelNotification(a);
    ASSERT_EQ(s.Pending().size(), 1u);
    EXPECT_EQ(s.Pending()[0].content.body, "b");
    s.service.CancelAllScheduledNotifications();
  }
  EXPECT_TRUE(Service().Pending().empty());

  world.Store().SaveString(StoredLocalNotifications::StoreKey, "{\"requests\": [{\"id\": 3}]}");
  Service damaged;
  EXPECT_TRUE(damaged.Pending().empty());
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Error, "\"tovu.local_notifications.pending\""));
  damaged.service.ScheduleNotification(30s, Reminder("fresh"), true);
  EXPECT_EQ(Service().Pending().size(), 1u) << "a new schedule writes a good list";
}

// One damaged request of the stored list (text that is not UTF-8, a field of the wrong kind)
// is dropped with its id named; the others stay pending.
TEST(LocalNotifications, OneDamagedStoredRequestIsDroppedAndTheOthersKept) {
  TestWorld world;
  {
    Service s;
    s.service.ScheduleNotification(30s, Reminder("first"), true);
    s.service.ScheduleNotification(30s, Reminder("BROKEN"), true);
    s.service.ScheduleNotification(30s, Reminder("third"), false);
  }
  std::string text = world.Store().LoadString(StoredLocalNotifications::StoreKey, "");
  text.replace(text.find("BROKEN"), 6, "BR\xff\xfeKN");  // bytes that are not UTF-8
  const auto third = text.find("\"repeatsDaily\":false");
  ASSERT_NE(third, std::string::npos);
  text.replace(third, 20, "\"repeatsDaily\":\"no\"");
  text.insert(
      text.find("\"requests\":[") + 12,
      R"({"id":"9","fireAt":1,"repeatsDaily":true,"content":{"title":"late","subtitle":"","body":"","texts":[],"flags":[],"smallIcon":"","largeIcon":""}},)");
  world.Store().SaveString(StoredLocalNotifications::StoreKey, text);

  Service reopened;
  const auto pending = reopened.Pending();
  ASSERT_EQ(pending.size(), 2u) << text;  // "9" fell due long ago and moved on a day
  EXPECT_EQ(pending[1].content.body, "first");
  for (const char* named :
       {"request \"2\": body is not UTF-8 text", "request \"3\": repeatsDaily is no flag"})
    EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, named)) << named;
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Error, "\"tovu.local_notifications.pending\""));
  EXPECT_EQ(reopened.service.ScheduleNotification(30s, Reminder("next"), true), "10")
      << "ids go on past every kept one";
  EXPECT_EQ(Service().Pending().size(), 3u) << "the list is written back without the damage";
}

// What reaches the desktop and the log from the stored list: markup shown as text, the icon
// only from the game's folder, the texts cut to their bounds, the log line printable.
TEST(LocalNotifications, WhatIsSentAndLoggedIsEscapedBoundedAndFromTheGamesFolder) {
  using services::DbusNotificationPresenter;
  LocalNotificationContent c = Reminder("<b>Come back</b> & <a href='x'>play</a>");
  EXPECT_EQ(DbusNotificationPresenter::BodyMarkup(c),
            "&lt;b&gt;Come back&lt;/b&gt; &amp; &lt;a href=&apos;x&apos;&gt;play&lt;/a&gt;");
  c.title = std::string(300, 'T');
  c.body = std::string(2'000'000, 'x') + "\xd0\x96";
  EXPECT_LE(DbusNotificationPresenter::SummaryText(c).size(), services::kNotificationTitleBytes);
  const std::string body = DbusNotificationPresenter::BodyMarkup(c);
  EXPECT_LE(body.size(), services::kNotificationBodyBytes);
  EXPECT_TRUE(body.ends_with("\u2026"));

  c.title = "Vardo\n\x1b[2J";
  c.body = "a\tb\xff";
  EXPECT_EQ(services::NotificationForLog(c), "\"Vardo??[2J: a?b?\"");
  c.body = std::string(10000, 'y');
  EXPECT_LE(services::NotificationForLog(c).size(), services::kNotificationLogBytes + 2);

  const auto dir = testing_support::MakeTempDir("vardo-icons");
  std::filesystem::create_directories(dir / "icons");
  std::ofstream(dir / "icons" / "ic_game.png") << "png";
  std::ofstream(dir / "secret.png") << "png";
  std::filesystem::create_symlink(dir / "secret.png", dir / "icons" / "leads_out.png");
  const std::string icons = (dir / "icons").string();
  EXPECT_EQ(DbusNotificationPresenter::IconFile(icons, "ic_game"),
            std::filesystem::canonical(dir / "icons" / "ic_game.png").string());
  for (const char* name : {"../secret", "/etc/passwd", ".hidden", "leads_out", "missing", ""})
    EXPECT_EQ(DbusNotificationPresenter::IconFile(icons, name), "") << name;
  std::filesystem::remove_all(dir);
}

TEST(LocalNotifications, WithNoSessionBusTheDesktopPresenterLogsAndShowsNothing) {
  TestWorld world;
  const char* had = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::optional<std::string> saved = had ? std::optional<std::string>(had) : std::nullopt;
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  {
    services::DbusNotificationPresenter presenter("/nowhere", nullptr);
    presenter.Show(Reminder("We miss you"));
  }
  if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
  EXPECT_TRUE(world.LogCapture().ContainsAt(
      LogLevel::Info, "\"Vardo Siege: We miss you\" is due; no notification service runs here"));
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

}  // namespace local_notifications_test
