#pragma once
// The scene's directional light: it shines along its object's forward direction. Without
// one the renderer lights the scene from above, behind the viewer's right shoulder.
#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace engine {

class Light : public Component {
 public:
  Light();
  ~Light() override;
  Color color = Color::White();
  float intensity = 1;
  float ambient = 0.45f;  // share of the colour a face turned away from the light keeps

  // The first enabled light in an active object, or null.
  static Light* Main();
  // Direction the light travels, world space.
  Vec3 Direction() const;
  static Vec3 DefaultDirection() { return Vec3{-0.35f, -0.8f, 0.5f}.Normalized(); }
};

}  // namespace engine
