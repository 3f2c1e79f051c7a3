#pragma once
// A component that follows the whole daily-rewards module (the game's lobby button). While
// enabled it is registered with the module and hears every change; the registration waits for
// the module to exist.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/Task.hpp"

namespace tovu {

class TovuDailyRewardsInvolved : public engine::Component {
 public:
  // Registered and enabled: start following the module.
  virtual void OnEnabled() = 0;
  // Disabled: stop at once (the unregistration follows once the module exists).
  virtual void OnDisabled() = 0;
  // The module's state changed (a reward was taken).
  virtual void OnDailyRewardsChanged() {}

  bool Initialized() const { return _initialized; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool _initialized = false;

 private:
  static engine::Task<> EnableWait(engine::Ref<TovuDailyRewardsInvolved> self);
  static engine::Task<> DisableWait(engine::Ref<TovuDailyRewardsInvolved> self);

  bool disabled = false;
};

}  // namespace tovu
