#pragma once
// Objects whose material carries an outline are drawn with one, on every camera.
#include <memory>

#include "engine/render/RenderFeature.hpp"
#include "engine/render/RenderOutlinePass.hpp"

namespace engine {

class RenderOutlineFeature : public RenderFeature {
 public:
  struct Setting {
    RenderPassEvent renderPassEvent = RenderPassEvent::AfterRenderingOpaques;
  };
  Setting featureSetting;
  std::unique_ptr<RenderOutlinePass> renderOutlinePass;

  void Create() override;
  void AddRenderPasses(RenderPassQueue& renderer, const RenderingData& renderingData) override;
};

}  // namespace engine
