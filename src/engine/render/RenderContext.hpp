#pragma once
// What a render pass draws with: the renderers the camera kept this frame (after culling),
// drawn again in one of their materials' extra passes.
#include <string>

namespace engine {

class Camera;
class GeometryPass;

struct RenderingData {
  const Camera* camera = nullptr;
  int width = 0, height = 0;  // pixels of what the camera draws into
};

// Which of a material's passes to draw; a material without that pass is skipped.
struct DrawingSettings {
  std::string shaderPassName;
};

// Which of the kept renderers take part: by layer and by sorting order.
struct FilteringSettings {
  unsigned layerMask = ~0u;
  int minSortingOrder = -2147483647 - 1;
  int maxSortingOrder = 2147483647;
  static FilteringSettings All() { return {}; }
};

class RenderContext {
 public:
  explicit RenderContext(GeometryPass& geometry) : geometry_(geometry) {}
  void DrawRenderers(const DrawingSettings& drawing, const FilteringSettings& filtering);

 private:
  GeometryPass& geometry_;
};

}  // namespace engine
