#pragma once
// Shows its scene object exactly while the remove-ads purchase is in the state it is set for
// (an "ads removed" badge, or an offer that goes once bought), following every later change.
#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Task.hpp"

namespace tovu {

class TovuAdController;

class TovuAdShowHideButtonController : public engine::Component {
 public:
  bool activeIfAdvertisingPurchased = false;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void TovuAdControllerOnAdvertisingPurchased(TovuAdController& controller);

 private:
  static engine::Task<> WaitController(engine::Ref<TovuAdShowHideButtonController> self);
  bool _destroyed = false;
  engine::Subscription subscription_;
};

// Hides its scene object once, when it finds the removal of ads already bought.
class TovuAdBuyButtonController : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override { _destroyed = true; }

 private:
  static engine::Task<> WaitController(engine::Ref<TovuAdBuyButtonController> self);
  bool _destroyed = false;
};

}  // namespace tovu
