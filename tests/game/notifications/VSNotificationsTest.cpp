// The daily reminder: what it says, one pending however often it is scheduled, scheduled by a
// change of the level number in the real game scene, and the player's switch for it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/GameSceneFixture.hpp"
#include "engine/WallClock.hpp"
#include "game/notifications/VSNotifications.hpp"
#include "services/notifications/StoredLocalNotifications.hpp"
#include "support/RecordingNotificationCenter.hpp"

namespace content_test {
namespace {

using services::PendingNotificationRequest;
using vs::VSNotifications;

class VSNotificationsTest : public GameSceneWorld {
 protected:
  VSNotificationsTest() {
    VSNotifications::SetService(
        std::make_shared<services::StoredLocalNotifications>(shown, session));
  }
  ~VSNotificationsTest() override { VSNotifications::SetService(nullptr); }
  VSNotifications& Notifications() {
    VSNotifications::InstantiateSingleton(true);
    return *VSNotifications::Instance();
  }
  std::vector<PendingNotificationRequest> Pending() {
    Notifications().GetPendingLocalNotifications();
    return Notifications().managingPendingNotificationRequests;
  }
  std::shared_ptr<services::ScriptedNotificationPresenter> shown =
      std::make_shared<services::ScriptedNotificationPresenter>();
  std::shared_ptr<services::FakeSessionReminders> session =
      std::make_shared<services::FakeSessionReminders>();
};

TEST_F(VSNotificationsTest, SchedulingTwiceLeavesOneReminderQuotingTheLatestLevel) {
  world.OpenEmptyScene();
  struct Case {
    int level;
    const char* body;
  };
  const Case cases[] = {{7, "We miss you try to beat you maximum score of 7"},
                        {0, "We miss you try to beat you maximum score of 0"}};
  // The order matters: level 7 goes first and must be replaced by level 0, which also shows that
  // zero is quoted like another number.
  for (const Case& c : cases) Notifications().PushLocalNotifications(c.level);
  const auto pending = Pending();
  ASSERT_EQ(pending.size(), 1u);
  const auto& r = pending[0];
  EXPECT_EQ(r.content.body, cases[1].body);
  EXPECT_EQ(r.content.title, "Vardo Siege");
  EXPECT_EQ(r.content.subtitle, "");
  EXPECT_EQ(r.content.smallIcon, "ic_stat_quietharbor_icon");
  EXPECT_EQ(r.content.largeIcon, "ic_stat_quietharbor_icon");
  EXPECT_EQ(r.content.userInfoTexts.at(0), (std::pair<std::string, std::string>{"string", "OK"}));
  EXPECT_EQ(r.content.userInfoFlags.at(0), (std::pair<std::string, bool>{"bool", true}));
  EXPECT_TRUE(r.repeatsDaily);
  ASSERT_NE(Notifications().notificationRequest(r.id), nullptr);
  EXPECT_EQ(*Notifications().notificationRequest(r.id), r);
  EXPECT_EQ(Notifications().notificationRequest("no such id"), nullptr);
  EXPECT_EQ(VSNotifications::dailNotificationBoss().body,
            "The boss is almost dead,  start the game to finish him off;");

  // Removal goes by the id of the request, and Pending() asks the service again instead of
  // trusting the old copy.
  Notifications().RemoveNotificationFromId(r.id);
  EXPECT_TRUE(Pending().empty());
}

// In play the reminder falls due thirty seconds after a level change and is not shown; with the
// game left in the background it is, and at quit it goes to the desktop session.
TEST_F(VSNotificationsTest, ALevelChangeSchedulesTheReminderShownOnlyToAPlayerWhoIsAway) {
  OpenGame();
  Notifications();
  world.Step(3);
  EXPECT_TRUE(Pending().empty()) << "nothing changed yet";
  Manager().SetLevel(Manager().Level() + 1);
  world.Step();
  const auto pending = Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].content.body,
            "We miss you try to beat you maximum score of " + std::to_string(Manager().Level()));
  world.StepSeconds(31);
  EXPECT_TRUE(shown->shown.empty()) << "not in the middle of play";
  world.Engine().NotifyPause(true);  // the window left for something else
  engine::WallClock::Advance(std::chrono::hours(24));
  world.Step();
  ASSERT_EQ(shown->shown.size(), 1u);
  EXPECT_EQ(shown->shown[0].body, pending[0].content.body);
  world.Engine().NotifyPause(false);

  // A level won in the very frame the game is left still gets its reminder.
  const int next = Manager().Level() + 1;
  Manager().SetLevel(next);
  world.Engine().NotifyQuit();
  std::vector<PendingNotificationRequest> atQuit;
  VSNotifications::Service().GetPendingNotifications([&](const auto& r) { atQuit = r; });
  ASSERT_EQ(atQuit.size(), 1u);
  EXPECT_EQ(atQuit[0].content.body,
            "We miss you try to beat you maximum score of " + std::to_string(next));
  ASSERT_EQ(session->handed.size(), 1u) << "handed to the session as the game closes";
  EXPECT_EQ(session->handed[0].content.body, atQuit[0].content.body);
}

// Off, nothing is pending or scheduled; on again, the platform is asked for its leave, and again
// after a level, a calm moment between two (a browser asks the player once).
TEST_F(VSNotificationsTest, TheSwitchStopsTheReminderAndTurnedOnAsksThePlatformsLeave) {
  testing_support::RecordingNotificationsScope page(false);
  OpenGame();
  Notifications();
  world.Step(3);
  EXPECT_TRUE(VSNotifications::RemindersOn()) << "on until turned off";
  Manager().SetLevel(Manager().Level() + 1);
  world.Step();
  ASSERT_EQ(Pending().size(), 1u);
  EXPECT_EQ(page.center->asked, 1) << "after the level";

  VSNotifications::SetRemindersOn(false);
  EXPECT_TRUE(Pending().empty());
  EXPECT_FALSE(world.Store().LoadBool(VSNotifications::kRemindersKey, true));
  Manager().SetLevel(Manager().Level() + 1);
  world.Step();
  EXPECT_TRUE(Pending().empty()) << "no reminder while switched off";
  EXPECT_EQ(page.center->asked, 1);

  VSNotifications::SetRemindersOn(true);
  EXPECT_EQ(page.center->asked, 2) << "turning it on is the player's own action";
  EXPECT_TRUE(VSNotifications::RemindersOn());
  Manager().SetLevel(Manager().Level() + 1);
  world.Step();
  EXPECT_EQ(Pending().size(), 1u);
}

}  // namespace
}  // namespace content_test
