#include "game/dailyrewards/VSRewardOpenButton.hpp"

#include <cstdio>

#include "engine/Waits.hpp"
#include "game/ui/VSLanguage.hpp"
#include "monetisation/TovuDailyRewards.hpp"

namespace vs {

void VSRewardOpenButton::FormatCountdown(std::chrono::system_clock::duration span,
                                         std::string& out) {
  const long long total = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  char text[32];
  // 3661 s gives 3661 / 3600 = 1, 61 % 60 = 1 and 3661 % 60 = 1, so "01:01:01".
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                total % 60);
  out.assign(text);
}

void VSRewardOpenButton::OnEnabled() {
  _tovuDailyRewards = tovu::TovuDailyRewards::Instance();
  StartUpdate();
}

void VSRewardOpenButton::OnDisabled() { StopUpdate(); }

void VSRewardOpenButton::OnDailyRewardsChanged() {
  StopUpdate();
  if (_tovuDailyRewards) {
    _toReward = _tovuDailyRewards->TimeToNextReward();
    if (rewardsNotification) rewardsNotification->SetActive(_tovuDailyRewards->HasRewards());
  }
  StartUpdate();
}

const std::string& VSRewardOpenButton::GiveRewardShown() {
  if (giveRewardGeneration_ != VSLanguage::Generation()) {
    giveRewardShown_ = VSLanguage::Tr(giveRewardText);
    giveRewardGeneration_ = VSLanguage::Generation();
  }
  return giveRewardShown_;
}

void VSRewardOpenButton::Update() {
  // Only a text this wrote in another language: a countdown is the same in every one.
  if (giveRewardGeneration_ < 0 || giveRewardGeneration_ == VSLanguage::Generation() ||
      !textTimeToReward)
    return;
  const bool showing = textTimeToReward->text == giveRewardShown_;
  if (showing) textTimeToReward->text = GiveRewardShown();
}

void VSRewardOpenButton::StartUpdate() {
  // Keeps a single routine running, though both OnEnabled and OnDailyRewardsChanged call this.
  if (!update_.IsRunning()) update_ = StartRoutine(UpdateRoutine());
}

void VSRewardOpenButton::StopUpdate() {
  if (update_) StopRoutine(update_);
  update_ = {};
}

// The caller must have checked _tovuDailyRewards, as UpdateRoutine does.
void VSRewardOpenButton::ShowCountdown() {
  _toReward = _tovuDailyRewards->TimeToNextReward();
  // A negative time leaves the text and the badge as they were.
  if (_toReward < std::chrono::system_clock::duration::zero()) return;
  const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(_toReward).count();
  if (seconds != shownSeconds_ && textTimeToReward) {
    FormatCountdown(_toReward, textTimeToReward->text);
    shownSeconds_ = seconds;
  }
  if (rewardsNotification) rewardsNotification->SetActive(false);
}

engine::Routine VSRewardOpenButton::UpdateRoutine() {
  while (true) {
    if (!_tovuDailyRewards) co_return;
    if (_tovuDailyRewards->HasRewards()) {
      if (textTimeToReward && textTimeToReward->text != GiveRewardShown())
        textTimeToReward->text = GiveRewardShown();
      shownSeconds_ = -1;
      if (rewardsNotification) rewardsNotification->SetActive(true);
      co_await engine::wait::NextFrame();
    } else {
      ShowCountdown();
    }
    co_await engine::wait::Seconds(1);
  }
}

}  // namespace vs
