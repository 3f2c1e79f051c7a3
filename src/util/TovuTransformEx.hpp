#pragma once
// Transform helpers.
#include "engine/Transform.hpp"

namespace tovu {

class TovuTransformEx {
 public:
  // Destroys the object of every child of transform (at the end of the frame, as every
  // destroy); returns transform.
  static engine::Transform& Clear(engine::Transform& transform);
};

}  // namespace tovu
