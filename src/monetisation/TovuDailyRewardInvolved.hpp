#pragma once
// A component that shows one day of the daily rewards (the game's day button). While enabled it
// is registered with the module, which binds it to its day's reward asset; the registration
// waits for the module, so a button may be enabled before the module exists.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/Task.hpp"

namespace tovu {

class TovuDailyRewardSo;

class TovuDailyRewardInvolved : public engine::Component {
 public:
  int day = 1;  // the day it shows

  // Takes this day's reward through the module (the button's click).
  void GiveReward();
  // Binds the component to its day's asset and refreshes it.
  void Setup(TovuDailyRewardSo* rewardSo);

  // The day's reward was granted: refreshes the component once it is registered.
  virtual void OnReward();
  virtual void OnUpdateUi() {}
  // Back to the look of a day nothing is known of yet (called before binding).
  virtual void Clear() {}

  bool Initialized() const { return _initialized; }
  TovuDailyRewardSo* RewardSo() const { return _rewardSo; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool _initialized = false;
  TovuDailyRewardSo* _rewardSo = nullptr;  // an asset, kept for the run

 private:
  static engine::Task<> EnableWait(engine::Ref<TovuDailyRewardInvolved> self);
  static engine::Task<> DisableWait(engine::Ref<TovuDailyRewardInvolved> self);

  bool disabled = false;
};

}  // namespace tovu
