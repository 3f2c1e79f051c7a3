#pragma once
// Draws the outline of every kept renderer whose material carries one.
#include <string>

#include "engine/render/RenderPass.hpp"

namespace engine {

class RenderOutlinePass : public RenderPass {
 public:
  explicit RenderOutlinePass(std::string tag = "Outline") : outlineTag(std::move(tag)) {}
  std::string outlineTag;
  void Execute(RenderContext& context, const RenderingData& renderingData) override;
};

}  // namespace engine
