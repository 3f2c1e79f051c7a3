#pragma once
// Hides its object on its first frame, once: shown again later, it stays shown.
#include "engine/Component.hpp"
#include "engine/SceneObject.hpp"

namespace tovu {

class TovuDisableOnStart : public engine::Component {
 public:
  void Start() override { Owner().SetActive(false); }
};

}  // namespace tovu
