#pragma once
// Where frames go: a desktop window, an offscreen surface, or nowhere (headless). The render
// system draws every frame into the backend's device, whose frame is a 720 x 1280 logical
// image, and then asks it to present; screenshots read that image back before it is presented.
#include <string>

#include "engine/platform/RenderDevice.hpp"
#include "engine/platform/Window.hpp"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Null: this backend draws nothing.
  virtual RenderDevice* Device() = 0;
  // Shows the finished frame.
  virtual void Present() {}
  // Window and input events, handed to the engine as its own events.
  virtual void PollEvents() {}
  // The window frames are shown in; null for a surface or nothing.
  virtual Window* GetWindow() { return nullptr; }
  virtual std::string Name() const = 0;
};

}  // namespace engine
