// The desktop's local notifications: requests kept in the store across runs, delivered once when
// due and again a day later, not shown late after the game was closed, a damaged stored list,
// a notification with no session bus, and the pending list handed to a platform that shows it on
// its own while the game's frames stand still (a hidden web page).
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
#include "platform/desktop/DbusNotificationPresenter.hpp"
#include "services/notifications/SessionReminders.hpp"
#include "services/notifications/StoredLocalNotifications.hpp"
#include "support/RecordingNotificationCenter.hpp"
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

// The game running in the background (the player away) unless told it is in front.
struct Service {
  std::shared_ptr<ScriptedNotificationPresenter> shown =
      std::make_shared<ScriptedNotificationPresenter>();
  std::shared_ptr<services::FakeSessionReminders> session =
      std::make_shared<services::FakeSessionReminders>();
  bool inFront = false;
  StoredLocalNotifications service{shown, session, [this] { return inFront; }};
  explicit Service(const std::string& sessionUnavailable = "") {
    session->unavailable = sessionUnavailable;
    service.Open();
  }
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

// A reminder is for a player who is away: one falling due while the game is in front is not
// shown (and a daily one moves on to tomorrow), one falling due with the game behind others is.
TEST(LocalNotifications, AReminderIsNeverShownWhileTheGameIsInFront) {
  TestWorld world;
  WallClock::Set(WallClock::FromLocal(2026, 9, 1, 12));
  Service s;
  s.service.ScheduleNotification(30s, Reminder("daily"), true);
  s.service.ScheduleNotification(30s, Reminder("once"), false);
  s.inFront = true;
  WallClock::Advance(31s);
  s.service.Update();
  EXPECT_TRUE(s.shown->shown.empty());
  EXPECT_TRUE(
      world.LogCapture().Contains("\"Vardo Siege: daily\" is not shown, the game is in front"));
  ASSERT_EQ(s.Pending().size(), 1u);
  EXPECT_EQ(s.Pending()[0].fireAt, WallClock::FromLocal(2026, 9, 2, 12) + 30s);

  s.inFront = false;
  WallClock::Advance(24h);
  s.service.Update();
  ASSERT_EQ(s.shown->shown.size(), 1u);
  EXPECT_EQ(s.shown->shown[0].body, "daily");
}

// Closing the game hands what is pending to the desktop session and the next start takes it
// back; where the session cannot, the log says so and the game keeps showing its own.
TEST(LocalNotifications, ClosedTheSessionShowsTheReminderAndTheNextStartTakesItBack) {
  TestWorld world;
  WallClock::Set(WallClock::FromLocal(2026, 9, 1, 12));
  {
    Service s;
    EXPECT_EQ(s.session->takenBack, 1) << "at the start";
    s.service.HandOver();
    EXPECT_TRUE(s.session->handed.empty()) << "nothing pending, nothing handed";
    s.service.ScheduleNotification(30s, Reminder("level 5"), true);
    s.service.HandOver();
    ASSERT_EQ(s.session->handed.size(), 1u);
    EXPECT_EQ(s.session->handed[0].content.body, "level 5");
    EXPECT_TRUE(s.session->handed[0].repeatsDaily);
  }
  Service next;
  EXPECT_EQ(next.session->takenBack, 1);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Warning), 0);

  Service alone("no systemd user session manager runs");
  EXPECT_TRUE(world.LogCapture().ContainsAt(
      LogLevel::Warning, "no systemd user session manager runs; reminders show only while"));
  alone.service.HandOver();
  EXPECT_TRUE(alone.session->handed.empty());
  EXPECT_EQ(alone.session->takenBack, 0);
  WallClock::Advance(31s);
  alone.service.Update();
  EXPECT_EQ(alone.shown->shown.size(), 1u) << "in the game, as before";
}

// What systemd-run is asked: a timer at the reminder's local time (daily: every day at that
// time of day) firing notify-send, every text its own argument, "$" kept from systemd's
// expansion, and a stored id that cannot name another unit.
TEST(LocalNotifications, TheSessionTimerIsOneFixedCommandWithEveryTextItsOwnArgument) {
  PendingNotificationRequest daily;
  daily.id = "7";
  daily.fireAt = WallClock::FromLocal(2026, 9, 1, 14, 3, 27);
  daily.repeatsDaily = true;
  daily.content = Reminder("We miss you; $HOME `x` \"y\"");
  EXPECT_EQ(
      services::SystemdUserReminders::RunArguments(daily, "/usr/bin/notify-send",
                                                   "/opt/icons/icon.png"),
      (std::vector<std::string>{
          "--user", "--quiet", "--unit=vardo-siege-reminder-7", "--on-calendar=*-*-* 14:03:27",
          "--timer-property=AccuracySec=1s", "--", "/usr/bin/notify-send", "--app-name=Vardo Siege",
          "--icon=/opt/icons/icon.png", "--", "Vardo Siege", "We miss you; $$HOME `x` \"y\""}));
  PendingNotificationRequest once = daily;
  once.id = "../x; rm -rf ~";
  once.repeatsDaily = false;
  const auto args = services::SystemdUserReminders::RunArguments(once, "/usr/bin/notify-send", "");
  EXPECT_EQ(args[2], "--unit=vardo-siege-reminder-xrm-rf");
  EXPECT_EQ(args[3], "--on-calendar=2026-09-01 14:03:27");
  EXPECT_EQ(args.size(), 11u) << "no icon argument without an icon";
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
  using desktop::DbusNotificationPresenter;
  LocalNotificationContent c = Reminder("<b>Come back</b> & <a href='x'>play</a>");
  EXPECT_EQ(DbusNotificationPresenter::BodyMarkup(services::ToNotification(c)),
            "&lt;b&gt;Come back&lt;/b&gt; &amp; &lt;a href=&apos;x&apos;&gt;play&lt;/a&gt;");
  c.title = std::string(300, 'T');
  c.body = std::string(2'000'000, 'x') + "\xd0\x96";
  EXPECT_LE(DbusNotificationPresenter::SummaryText(services::ToNotification(c)).size(),
            engine::kNotificationTitleBytes);
  const std::string body = DbusNotificationPresenter::BodyMarkup(services::ToNotification(c));
  EXPECT_LE(body.size(), engine::kNotificationBodyBytes);
  EXPECT_TRUE(body.ends_with("\u2026"));

  c.title = "Vardo\n\x1b[2J";
  c.body = "a\tb\xff";
  EXPECT_EQ(services::NotificationForLog(c), "\"Vardo??[2J: a?b?\"");
  c.body = std::string(10000, 'y');
  EXPECT_LE(services::NotificationForLog(c).size(), engine::kNotificationLogBytes + 2);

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
    desktop::DbusNotificationPresenter presenter("/nowhere", nullptr);
    EXPECT_EQ(presenter.Show(services::ToNotification(Reminder("We miss you"))), 0);
  }
  if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
  EXPECT_TRUE(world.LogCapture().ContainsAt(
      LogLevel::Info, "\"Vardo Siege: We miss you\" is due; no notification service runs here"));
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

// A page's hidden tab runs no frames: the platform keeps every pending reminder with its time to
// go, and hears of each change, down to none.
TEST(LocalNotifications, ThePlatformKeepsThePendingRemindersWithTheirTimeToGo) {
  TestWorld world;
  WallClock::Set(WallClock::FromLocal(2026, 9, 1, 12));
  testing_support::RecordingNotificationsScope page(false);
  StoredLocalNotifications service{std::make_shared<services::PlatformNotificationPresenter>(),
                                   nullptr, [] { return false; }};
  service.Open();
  service.ScheduleNotification(30s, Reminder("daily"), true);
  WallClock::Advance(10s);
  service.ScheduleNotification(1h, Reminder("once"), false);
  const auto& kept = page.center->kept;
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].notification.body, "daily");
  EXPECT_EQ(kept[0].in, 20s) << "from the moment of the latest change";
  EXPECT_TRUE(kept[0].daily);
  EXPECT_EQ(kept[1].notification.body, "once");
  EXPECT_EQ(kept[1].in, 1h);
  EXPECT_FALSE(kept[1].daily);

  // Shown by the game itself once due (the player away): the daily one moves on a day.
  WallClock::Advance(21s);
  service.Update();
  ASSERT_EQ(page.center->shown.size(), 1u);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].in, 24h - 1s);
  service.CancelAllScheduledNotifications();
  EXPECT_TRUE(kept.empty());
}

}  // namespace local_notifications_test
