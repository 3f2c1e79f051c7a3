// The daily rewards as the player meets them in the lobby of the real game scene: the gift
// button with its badge, the window of seven days, taking a day, the countdown, the next day,
// and the week's buff. With VARDO_SHOT_DIR set the screens are kept as pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "content/GameSceneFixture.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Transform.hpp"
#include "engine/WallClock.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/dailyrewards/VSRewardButton.hpp"
#include "monetisation/TovuDailyRewards.hpp"

namespace content_test {
namespace {

using namespace engine;
using namespace std::chrono_literals;
using tovu::TovuDailyRewards;

// Plays the daily rewards through the real lobby by clicking objects found by name and reading
// back texts, greyed images and coins. The helpers look their objects up afresh on each call, so
// they follow what the scene shows at that moment. Each test sets the wall clock, and any saved
// progress, before OpenLobby starts the rewards module, then steps the world so that clicks and
// clock changes reach the screen.
class DailyRewardsUi : public GameSceneWorld {
 protected:
  // The lobby with the module the loader would have started behind the splash.
  void OpenLobby() {
    OpenGame();
    TovuDailyRewards::InstantiateSingleton(true);
    world.Step(3);
  }
  std::string LobbyText() const { return TextOf("buttonDailyRewards", "textTimeToReward"); }
  std::string TextOf(const std::string& parent, const std::string& child) const {
    SceneObject* p = Find(parent);
    if (!p) return "<no " + parent + ">";
    Transform* t = p->GetTransform().Find(child);
    auto* text = t ? t->Owner().GetComponent<ui::Text>() : nullptr;
    return text ? text->text : "<no " + child + ">";
  }
  // A missing button also reads as no badge, so an expected false needs the button's text checked
  // beside it, as the first test does.
  bool BadgeShown() const {
    SceneObject* b = Find("buttonDailyRewards");
    Transform* t = b ? b->GetTransform().Find("rewardsNotification") : nullptr;
    return t && t->Owner().ActiveInHierarchy();
  }
  // Dereferences the lookup without a check, so the window has to be open before a day is asked
  // for.
  vs::VSRewardButton& Day(int day) {
    return *Find("Day" + std::to_string(day))->GetComponent<vs::VSRewardButton>();
  }
  bool Greyed(int day) { return Day(day).disabledImage->Enabled(); }
};

TEST_F(DailyRewardsUi, TheLobbyOffersDayOneAndTakingItPaysCoinsAndStartsTheCountdown) {
  WallClock::Set(WallClock::FromLocal(2026, 5, 4, 16, 20, 0));
  OpenLobby();
  EXPECT_EQ(LobbyText(), "Give Reward!");
  EXPECT_TRUE(BadgeShown());
  Shot("daily-lobby-badge");

  Click("buttonDailyRewards");
  world.Step(2);
  SceneObject* window = Find("panelDailyRewards");
  ASSERT_NE(window, nullptr) << "open";
  EXPECT_EQ(TextOf("Day1", "dayText"), "DAY 1");
  EXPECT_EQ(TextOf("Day1", "countMoney"), "x50");
  EXPECT_EQ(TextOf("Day6", "countMoney"), "x300");
  EXPECT_FALSE(Greyed(1));
  EXPECT_TRUE(Greyed(2));
  EXPECT_TRUE(Greyed(7));
  Shot("daily-window-before");

  const int coins = Manager().Coins();
  Click("Day1");
  Click("Day1");
  EXPECT_EQ(Manager().Coins(), coins + 50) << "once";
  EXPECT_EQ(TextOf("Day1", "countMoney"), "\u2714");
  EXPECT_FALSE(Greyed(1));
  world.StepSeconds(1.5);
  EXPECT_EQ(Day(1).imageReward->GetTransform().LocalScale().x, 1.0f) << "the pulse has settled";
  EXPECT_EQ(TextOf("panelDailyRewards", "Card/textTimeToReward"), "07:39:58")
      << "to midnight, when day 2 unlocks";
  Shot("daily-window-after");

  auto* close = window->GetTransform().Find("Card/CloseButton");
  ASSERT_NE(close, nullptr);
  close->Owner().GetComponent<ui::Button>()->Click();
  world.StepSeconds(1);
  EXPECT_FALSE(window->ActiveSelf());
  EXPECT_EQ(LobbyText(), "07:39:57");
  EXPECT_FALSE(BadgeShown());
  Shot("daily-lobby-countdown");

  // Tomorrow: the badge is back, and day 2 can be taken once the window opens again.
  WallClock::Advance(10h);
  world.StepSeconds(1.1);
  EXPECT_EQ(LobbyText(), "Give Reward!");
  EXPECT_TRUE(BadgeShown());
  Click("buttonDailyRewards");
  world.Step(2);
  EXPECT_FALSE(Greyed(2));
  Click("Day2");
  EXPECT_EQ(Manager().Coins(), coins + 125);
}

TEST_F(DailyRewardsUi, DaySevenGrantsTheWeeksPassiveBuffThroughTheBuffManager) {
  const auto sixth = WallClock::FromLocal(2026, 5, 10, 12, 0, 0);
  // Six days taken, the last on 10 May, and a clock one day later make day 7 the next to take.
  world.Store().SaveInt(TovuDailyRewards::RewardDayKey, 6);
  world.Store().SaveDateTime(TovuDailyRewards::LastRewardKey, sixth);
  WallClock::Set(sixth + 24h);
  OpenLobby();
  Click("buttonDailyRewards");
  world.Step(2);
  EXPECT_FALSE(Greyed(7));
  EXPECT_TRUE(Greyed(1)) << "days before the next one stay grey until the week starts again";
  Click("Day7");
  ASSERT_TRUE(vs::VSMyBuff::Instance);
  EXPECT_GT(vs::VSMyBuff::Instance->SpeedFire(), 0.0f);
  EXPECT_NE(world.Store().LoadString(vs::VSMyBuff::StoreKey, ""), "") << "kept for a day";
  EXPECT_NE(TextOf("Day7", "countMoney").find("\u2714"), std::string::npos);
  Shot("daily-window-day7");
}

}  // namespace
}  // namespace content_test
