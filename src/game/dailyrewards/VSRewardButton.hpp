#pragma once
// One day's button in the daily-rewards window: "DAY n", the amount ("x50") or a check mark once
// taken, a grey-out while the day can be neither taken nor has been, and a pulse of the reward
// picture when it is granted.
#include <string>

#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/AnimationCurve.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "monetisation/TovuDailyRewardInvolved.hpp"

namespace vs {

class VSRewardButton : public tovu::TovuDailyRewardInvolved {
 public:
  // Authored.
  bool rewardMoney = true;  // shows an amount, and a lone check mark once received
  engine::Ref<engine::ui::Text> countMoney;
  engine::Color dontGiveReward = engine::Color::White();
  engine::Color giveReward = engine::Color::White();
  engine::Ref<engine::SceneObject> imageReward;  // pulses when the reward is granted
  engine::AnimationCurve sizeRewardImage;        // its scale over the pulse, time 1 down to 0
  engine::Ref<engine::ui::Text> dayText;
  engine::Ref<engine::ui::Image> disabledImage;  // the grey-out
  std::string dayFormat = "DAY {0}";             // English, shown in the player's language
  std::string amountFormat = "x{0}";

  float _timer = 1;  // pulse time left, seconds

  void Clear() override;
  void OnUpdateUi() override;
  void OnReward() override;
  // A change of language writes the day and the amount again at once.
  void Update() override;

 private:
  void ShowDay();
  engine::Routine RewardPulse();
  engine::RoutineHandle pulse_;
  int shownGeneration_ = -1;  // the language the texts were written in
};

// The text with "{0}" replaced by the value.
std::string FormatDailyText(const std::string& format, int value);

}  // namespace vs
