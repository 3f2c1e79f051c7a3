/*
 * Makes the outline pass once and queues that same object for each camera.
 */
#include "engine/render/RenderOutlineFeature.hpp"

namespace engine {

void RenderOutlineFeature::Create() {
  renderOutlinePass = std::make_unique<RenderOutlinePass>("Outline");
  // Copied here, so a later change to the setting takes effect only after another Create.
  renderOutlinePass->renderPassEvent = featureSetting.renderPassEvent;
}

void RenderOutlineFeature::AddRenderPasses(RenderPassQueue& renderer, const RenderingData&) {
  if (renderOutlinePass) renderer.EnqueuePass(*renderOutlinePass);
}

}  // namespace engine
