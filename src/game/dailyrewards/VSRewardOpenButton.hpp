#pragma once
// The lobby's daily-rewards button: "Give Reward!" and the badge while a reward can be taken,
// otherwise the time to the next one ("07:05:09"), refreshed every second.
#include <chrono>
#include <string>

#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "monetisation/TovuDailyRewards.hpp"
#include "monetisation/TovuDailyRewardsInvolved.hpp"

namespace vs {

class VSRewardOpenButton : public tovu::TovuDailyRewardsInvolved {
 public:
  // Authored.
  engine::Ref<engine::ui::Text> textTimeToReward;
  engine::Ref<engine::SceneObject> rewardsNotification;  // the badge
  std::string giveRewardText = "Give Reward!";           // English, shown in the player's

  std::chrono::system_clock::duration _toReward{};

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDailyRewardsChanged() override;
  // A change of language rewrites "Give Reward!" at once.
  void Update() override;

  // "{0:D2}:{1:D2}:{2:D2}": hours, minutes and seconds of the span, cut to whole seconds; the
  // hours count on past 99.
  static void FormatCountdown(std::chrono::system_clock::duration span, std::string& out);

 private:
  engine::Routine UpdateRoutine();
  void StartUpdate();
  void StopUpdate();
  void ShowCountdown();
  // giveRewardText in the player's language, looked up once per language.
  const std::string& GiveRewardShown();

  engine::Ref<tovu::TovuDailyRewards> _tovuDailyRewards;
  engine::RoutineHandle update_;
  long long shownSeconds_ = -1;  // the countdown second on screen; -1 when none is
  std::string giveRewardShown_;
  int giveRewardGeneration_ = -1;
};

}  // namespace vs
