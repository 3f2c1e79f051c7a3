/*
 * Each time the object is enabled, a routine waits ShowSeconds and then deactivates it.
 */
#include "game/upgrades/UpgradeCanvas.hpp"

#include "engine/SceneObject.hpp"
#include "engine/Waits.hpp"

namespace vs {

void UpgradeCanvas::OnEnable() { StartRoutine(HideLater()); }

engine::Routine UpgradeCanvas::HideLater() {
  co_await engine::wait::Seconds(ShowSeconds);
  Owner().SetActive(false);
}

}  // namespace vs
