#pragma once
// A plug-in of the render system: made once (Create), then asked for every camera each frame
// which passes to add to that camera's picture.
#include <algorithm>
#include <vector>

#include "engine/render/RenderPass.hpp"

namespace engine {

// The passes one camera runs this frame.
class RenderPassQueue {
 public:
  void EnqueuePass(RenderPass& pass) { passes_.push_back(&pass); }
  const std::vector<RenderPass*>& Passes() const { return passes_; }
  void Clear() { passes_.clear(); }
  // Rising event; passes of one event keep the order they came in.
  void SortByEvent() {
    std::stable_sort(passes_.begin(), passes_.end(), [](const RenderPass* a, const RenderPass* b) {
      return a->renderPassEvent < b->renderPassEvent;
    });
  }

 private:
  std::vector<RenderPass*> passes_;
};

class RenderFeature {
 public:
  virtual ~RenderFeature() = default;
  virtual void Create() = 0;
  virtual void AddRenderPasses(RenderPassQueue& renderer, const RenderingData& renderingData) = 0;
};

}  // namespace engine
