#pragma once
// A pass a render feature adds to a camera's frame. The 3D picture is one painter's sort of
// triangles, so whatever a pass draws joins that sort and is hidden by what stands in front of
// it; the event only orders the passes among themselves.
#include "engine/render/RenderContext.hpp"

namespace engine {

enum class RenderPassEvent : int {
  BeforeRenderingOpaques = 250,
  AfterRenderingOpaques = 300,
  AfterRendering = 1000,
};

class RenderPass {
 public:
  virtual ~RenderPass() = default;
  RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
  virtual void Execute(RenderContext& context, const RenderingData& renderingData) = 0;
};

}  // namespace engine
