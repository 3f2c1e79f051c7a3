#pragma once
// Headless runs: nothing is drawn, nothing is shown.
#include "engine/render/RenderBackend.hpp"

namespace engine {

class NullBackend : public RenderBackend {
 public:
  RenderDevice* Device() override { return nullptr; }
  std::string Name() const override { return "null"; }
};

}  // namespace engine
