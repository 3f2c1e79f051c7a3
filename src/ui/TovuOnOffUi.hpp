#pragma once
// Shows one of two objects: `on` for true, `off` for false.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace tovu {

class TovuOnOffUi : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> on;
  engine::Ref<engine::SceneObject> off;

  // The second call wins, so one object wired as both ends up as the second call leaves it.
  void OnOff(bool isOn) {
    if (isOn) {
      if (on) on->SetActive(true);
      if (off) off->SetActive(false);
    } else {
      if (on) on->SetActive(false);
      if (off) off->SetActive(true);
    }
  }
};

}  // namespace tovu
