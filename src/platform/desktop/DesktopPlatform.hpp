#pragma once
// The desktop's platform: SDL2 windows and surfaces, SDL_ttf's text, SDL_image's files.
#include "engine/platform/Platform.hpp"

namespace platform::desktop {

class SdlDisplay : public engine::Display {
 public:
  std::unique_ptr<engine::RenderBackend> OpenWindow(int width, int height) override;
  std::unique_ptr<engine::RenderBackend> OpenSurface() override;
};

// Every part the desktop has. Whether a run opens a window is the engine's choice (headless
// runs draw nothing until a screenshot asks for a surface).
engine::Platform MakePlatform();

}  // namespace platform::desktop
