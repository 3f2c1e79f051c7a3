#include "platform/desktop/SdlControllerRumble.hpp"

#include <SDL.h>

#include <string>

#include "engine/Log.hpp"

namespace desktop {

SdlControllerRumble::~SdlControllerRumble() { Close(); }

void SdlControllerRumble::Close() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  sdlStarted_ = false;
  triedInit_ = false;
}

// The first attached game controller, opened on demand; a controller unplugged since is let go.
bool SdlControllerRumble::FindDevice(std::string& problem) {
  if (!triedInit_) {
    triedInit_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      problem = std::string("no game controller support: ") + SDL_GetError();
      return false;
    }
    sdlStarted_ = true;
  }
  if (!sdlStarted_) return false;
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  if (!controller_) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      if ((controller_ = SDL_GameControllerOpen(i))) {
        const char* name = SDL_GameControllerName(controller_);
        engine::Log::Info(std::string("Haptics: rumble on ") + (name ? name : "a game controller"));
        break;
      }
    }
  }
  return controller_ != nullptr;
}

bool SdlControllerRumble::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds,
                                 std::string& problem) {
  if (!controller_) {
    problem = "no controller";
    return false;
  }
  if (SDL_GameControllerRumble(controller_, low, high, milliseconds) == 0) return true;
  problem = SDL_GetError();
  return false;
}

}  // namespace desktop
