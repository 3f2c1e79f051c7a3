#pragma once
// Where frames go: an SDL window, an SDL software surface, or nowhere (headless). The render
// system draws every frame into the backend's frame target (a 720 x 1280 logical image) and
// then asks it to present; screenshots read that image back before it is presented.
#include <SDL.h>

#include <string>

#include "engine/render/RenderDevice.hpp"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Null: this backend draws nothing.
  virtual const RenderDevice* Device() const = 0;
  // The texture frames are drawn into; null means the renderer's own output.
  virtual SDL_Texture* FrameTarget() const { return nullptr; }
  // The frame's own pixels when the CPU may write them directly (a software surface drawn
  // without a frame texture), else null. Draws queued on the renderer must be flushed first.
  virtual SDL_Surface* FramePixels() const { return nullptr; }
  // Shows the finished frame.
  virtual void Present() {}
  // Window and input events.
  virtual void PollEvents() {}
  virtual bool HasWindow() const { return false; }
  virtual std::string Name() const = 0;
};

}  // namespace engine
