#pragma once
// Shows its restore controls only where the store can restore purchases, and starts a restore.
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Task.hpp"

namespace tovu {

class TovuInAppController;

class TovuInAppRestorePurchases : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> restoreSceneObjects;

  void Awake() override;
  void OnDestroy() override { destroyed = true; }
  // Nothing before the controller is found, or where restoring is not offered.
  void Restore();

 private:
  static engine::Task<> WaitController(engine::Ref<TovuInAppRestorePurchases> self);
  bool destroyed = false;
  engine::Ref<TovuInAppController> _tovuInAppController;
};

}  // namespace tovu
