#include "game/dailyrewards/VSRewardButton.hpp"

#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/Waits.hpp"
#include "game/dailyrewards/VSDailyRewardSoCoins.hpp"
#include "game/ui/VSLanguage.hpp"
#include "monetisation/TovuDailyRewardSo.hpp"

namespace vs {

namespace {
constexpr const char* kRewardCheckMark = "\u2714";
}

std::string FormatDailyText(const std::string& format, int value) {
  std::string text = format;
  // Only the first "{0}" is replaced, and a format without one comes back unchanged.
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
  return text;
}

void VSRewardButton::ShowDay() {
  shownGeneration_ = VSLanguage::Generation();
  if (dayText) dayText->text = FormatDailyText(VSLanguage::Tr(dayFormat), day);
}

void VSRewardButton::Clear() {
  TovuDailyRewardInvolved::Clear();
  if (rewardMoney && countMoney) countMoney->text.clear();
  ShowDay();
}

void VSRewardButton::Update() {
  if (shownGeneration_ < 0 || shownGeneration_ == VSLanguage::Generation()) return;
  ShowDay();
  OnUpdateUi();
}

void VSRewardButton::OnUpdateUi() {
  if (!_initialized || !_rewardSo) return;
  const bool received = _rewardSo->Received();
  if (disabledImage) disabledImage->SetEnabled(!received && !_rewardSo->CanReceive);
  if (countMoney) {
    if (received) {
      if (rewardMoney)
        countMoney->text = kRewardCheckMark;
      else if (!countMoney->text.ends_with(kRewardCheckMark))
        countMoney->text += std::string(" ") + kRewardCheckMark;
      countMoney->color = giveReward;
    } else if (rewardMoney) {
      if (const auto* coins = dynamic_cast<const VSDailyRewardSoCoins*>(_rewardSo))
        countMoney->text = FormatDailyText(VSLanguage::Tr(amountFormat), coins->countMoney);
      countMoney->color = dontGiveReward;
    }
  }
  if (imageReward) imageReward->GetTransform().SetLocalScale({1, 1, 1});
}

void VSRewardButton::OnReward() {
  TovuDailyRewardInvolved::OnReward();
  if (!_initialized) return;
  // Two rewards of one day both report; one pulse is enough.
  if (pulse_.IsRunning()) return;
  pulse_ = StartRoutine(RewardPulse());
}

engine::Routine VSRewardButton::RewardPulse() {
  // The last step can take _timer below 0, and the curve is evaluated there too.
  while (_timer >= 0) {
    _timer -= engine::Time::SmoothDeltaTime();
    const float s = sizeRewardImage.Evaluate(_timer);
    if (imageReward) imageReward->GetTransform().SetLocalScale({s, s, s});
    co_await engine::wait::NextFrame();
  }
  // Rewound for the next pulse, which would otherwise end before its first step.
  _timer = 1;
}

}  // namespace vs
