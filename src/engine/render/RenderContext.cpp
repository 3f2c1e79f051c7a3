/*
 * Forwards a pass's draw request to the geometry pass as a pass name and a filter.
 */
#include "engine/render/RenderContext.hpp"

#include "engine/render/GeometryPass.hpp"

namespace engine {

void RenderContext::DrawRenderers(const DrawingSettings& drawing,
                                  const FilteringSettings& filtering) {
  geometry_.DrawRenderers(drawing.shaderPassName, filtering);
}

}  // namespace engine
