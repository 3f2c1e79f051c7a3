#pragma once
// Puts the blur camera where the followed camera is, looking the same way through the same
// lens, after everything has moved this frame: the blurred picture lines up with the real one.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/render/Camera.hpp"

namespace vs {

class BlurCameraFollow : public engine::Component {
 public:
  engine::Ref<engine::Camera> target;

  void LateUpdate() override;
};

}  // namespace vs
