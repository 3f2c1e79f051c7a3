#pragma once
// A component whose enable and disable logic waits until start-up is over (core state
// LoadedAllSystems) and the singleton T it depends on exists. The waits poll every 5 ms of game
// time, so they stand still while the game is paused.
#include "core/TovuGameCore.hpp"
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/Task.hpp"
#include "engine/Waits.hpp"

namespace tovu {

template <class T>
class TovuComponentWithWait : public engine::Component {
 public:
  bool IsDisabled() const { return ComponentDisabled || !Enabled(); }

  void OnEnable() override {
    EnableWait(engine::Ref<TovuComponentWithWait>(this), ++_generation).Forget();
  }
  void OnDisable() override {
    DisableWait(engine::Ref<TovuComponentWithWait>(this), ++_generation).Forget();
  }

 protected:
  virtual void TovuOnEnable() = 0;
  virtual void TovuOnDisable() = 0;

  bool ComponentDisabled = false;

 private:
  static constexpr double kPollMs = 5;

  static bool StartupDone() {
    return TovuGameCore::State() == TovuGameCore::CoreState::LoadedAllSystems;
  }

  // A wait may outlive its component: it holds it weakly and ends once it is destroyed.
  // Each enable or disable also ends the wait the previous one started, so a quick
  // disable-enable never runs TovuOnEnable (or TovuOnDisable) twice.
  static engine::Task<> EnableWait(engine::Ref<TovuComponentWithWait> self, unsigned generation) {
    self->ComponentDisabled = false;
    auto cancelled = [&self, generation] {
      return !self || self->_generation != generation || self->IsDisabled();
    };
    while (!StartupDone()) {
      co_await engine::wait::Milliseconds(kPollMs);
      if (cancelled()) co_return;
    }
    while (!T::HasInstance()) {
      co_await engine::wait::Milliseconds(kPollMs);
      if (cancelled()) co_return;
    }
    if (!cancelled()) self->TovuOnEnable();
  }

  static engine::Task<> DisableWait(engine::Ref<TovuComponentWithWait> self, unsigned generation) {
    self->ComponentDisabled = true;
    auto superseded = [&self, generation] {
      return !self || self->_generation != generation || !self->ComponentDisabled;
    };
    while (!StartupDone()) {
      co_await engine::wait::Milliseconds(kPollMs);
      if (superseded()) co_return;
    }
    if (T::HasInstance()) self->TovuOnDisable();
  }

  unsigned _generation = 0;
};

}  // namespace tovu
