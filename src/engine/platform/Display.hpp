#pragma once
// Opens what frames are drawn into: a window of the machine's, or an offscreen surface of the
// logical size that draws the same picture (tests, benchmarks, headless screenshots).
#include <memory>

#include "engine/render/RenderBackend.hpp"

namespace engine {

class Display {
 public:
  virtual ~Display() = default;
  // A window of that many desktop pixels showing the logical screen letterboxed, with the
  // machine's input and game controllers reaching the engine; null, with an error line, when
  // none can be opened.
  virtual std::unique_ptr<RenderBackend> OpenWindow(int width = 450, int height = 800) = 0;
  // Null, with an error line, when it cannot be made.
  virtual std::unique_ptr<RenderBackend> OpenSurface() = 0;
};

}  // namespace engine
