#pragma once
// The desktop's platform: SDL2 windows and surfaces, SDL_ttf's text, SDL_image's files.
#include "engine/platform/Platform.hpp"
#include "platform/desktop/DesktopServices.hpp"

namespace desktop {

class SdlDisplay : public engine::Display {
 public:
  std::unique_ptr<engine::RenderBackend> OpenWindow(int width, int height) override;
  std::unique_ptr<engine::RenderBackend> OpenSurface() override;
};

// Every part the desktop has. Whether a run opens a window is the engine's choice (headless
// runs draw nothing until a screenshot asks for a surface). `post` hands what the notification
// service answered to the main thread, where it is logged; empty: logged where it comes.
engine::Platform MakePlatform(PostToMainThread post = {});

}  // namespace desktop
