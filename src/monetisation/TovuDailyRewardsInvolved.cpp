/*
 * Registers a component that follows the whole daily rewards module when it is enabled and
 * unregisters it when disabled, polling until the module exists. Both tasks check the shared
 * disabled flag after a wait and give up if the change was reversed meanwhile.
 */
#include "monetisation/TovuDailyRewardsInvolved.hpp"

#include "engine/Waits.hpp"
#include "monetisation/TovuDailyRewards.hpp"

namespace tovu {

namespace {
constexpr double kDailyRewardsRegisterPollMs = 5;
}

void TovuDailyRewardsInvolved::OnEnable() {
  disabled = false;
  EnableWait(engine::Ref<TovuDailyRewardsInvolved>(this)).Forget();
}

void TovuDailyRewardsInvolved::OnDisable() {
  disabled = true;
  // Does not wait for the module, so an override must cope with being called when OnEnabled never
  // ran.
  OnDisabled();
  DisableWait(engine::Ref<TovuDailyRewardsInvolved>(this)).Forget();
}

engine::Task<> TovuDailyRewardsInvolved::EnableWait(engine::Ref<TovuDailyRewardsInvolved> self) {
  while (!TovuDailyRewards::HasInstance()) {
    co_await engine::wait::Milliseconds(kDailyRewardsRegisterPollMs);
    if (!self || self->disabled) co_return;
  }
  if (!self || self->disabled) co_return;
  TovuDailyRewards::Instance()->Register(*self);
  self->_initialized = true;
  // Comes last, so an override finds the component registered and initialised.
  self->OnEnabled();
}

engine::Task<> TovuDailyRewardsInvolved::DisableWait(engine::Ref<TovuDailyRewardsInvolved> self) {
  while (!TovuDailyRewards::HasInstance()) {
    co_await engine::wait::Milliseconds(kDailyRewardsRegisterPollMs);
    if (!self || !self->disabled) co_return;
  }
  if (!self) co_return;
  TovuDailyRewards::Instance()->UnRegister(*self);
}

}  // namespace tovu
