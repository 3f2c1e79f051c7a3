#include "engine/render/RenderOutlinePass.hpp"

namespace engine {

void RenderOutlinePass::Execute(RenderContext& context, const RenderingData&) {
  // Every layer and every sorting order: an outline belongs to whatever carries one.
  context.DrawRenderers(DrawingSettings{outlineTag}, FilteringSettings::All());
}

}  // namespace engine
