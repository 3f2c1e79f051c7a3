#pragma once
// The browser's platform: the page's canvas through WebGL 2, stb's text and images, the page's
// sound, calendar, links, vibration and notifications. A page has no threads of the game's own
// and no blocking network: see each member.
#include <functional>

#include "engine/platform/Platform.hpp"

namespace web {

// Every part the page has.
engine::Platform MakePlatform();

// Calls `frame` once per animation frame of the page until it returns false, then `done`, and
// returns at once: the page's own event loop runs from here on.
void RunFrameLoop(std::function<bool()> frame, std::function<void()> done);

}  // namespace web
