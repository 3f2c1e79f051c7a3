#pragma once
// Keeps the blur texture at `size` pixels high and as wide as the followed camera's aspect
// asks, rebuilding it only when the aspect really moved (a turn of the screen, not jitter).
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/render/Camera.hpp"

namespace vs {

class BlurTextureSize : public engine::Component {
 public:
  static constexpr float AspectTolerance = 0.001f;

  engine::Ref<engine::Camera> targetCamera;  // whose aspect is followed
  engine::Ref<engine::Camera> blurCamera;
  int size = 100;  // texture height in pixels
  float _lastAspect = 1;

  void FixedUpdate() override;
};

}  // namespace vs
