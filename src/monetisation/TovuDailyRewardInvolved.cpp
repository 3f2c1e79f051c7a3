/*
 * Registers a day's component with the daily rewards module when it is enabled and unregisters it
 * when disabled. Each change starts a task that polls until the module exists. The tasks share the
 * disabled flag, so one that finds its change reversed after a wait ends without acting.
 */
#include "monetisation/TovuDailyRewardInvolved.hpp"

#include "engine/Waits.hpp"
#include "monetisation/TovuDailyRewards.hpp"

namespace tovu {

namespace {
constexpr double kDailyRewardRegisterPollMs = 5;
}

void TovuDailyRewardInvolved::GiveReward() {
  if (auto* module = TovuDailyRewards::ExistingInstance()) module->GiveReward(day);
}

void TovuDailyRewardInvolved::Setup(TovuDailyRewardSo* rewardSo) {
  _rewardSo = rewardSo;
  OnUpdateUi();
}

void TovuDailyRewardInvolved::OnReward() {
  if (_initialized) OnUpdateUi();
}

void TovuDailyRewardInvolved::OnEnable() {
  disabled = false;
  EnableWait(engine::Ref<TovuDailyRewardInvolved>(this)).Forget();
}

void TovuDailyRewardInvolved::OnDisable() {
  disabled = true;
  DisableWait(engine::Ref<TovuDailyRewardInvolved>(this)).Forget();
}

engine::Task<> TovuDailyRewardInvolved::EnableWait(engine::Ref<TovuDailyRewardInvolved> self) {
  while (!TovuDailyRewards::HasInstance()) {
    co_await engine::wait::Milliseconds(kDailyRewardRegisterPollMs);
    if (!self || self->disabled) co_return;
  }
  if (!self || self->disabled) co_return;
  // Set before registering, because Register leads through Setup to OnUpdateUi, and an override
  // may already ask Initialized there.
  self->_initialized = true;
  TovuDailyRewards::Instance()->Register(*self);
}

engine::Task<> TovuDailyRewardInvolved::DisableWait(engine::Ref<TovuDailyRewardInvolved> self) {
  while (!TovuDailyRewards::HasInstance()) {
    co_await engine::wait::Milliseconds(kDailyRewardRegisterPollMs);
    // Enabled again during the wait, so the component must stay registered and there is nothing to
    // remove.
    if (!self || !self->disabled) co_return;
  }
  if (!self) co_return;
  TovuDailyRewards::Instance()->UnRegister(*self);
}

}  // namespace tovu
