#pragma once
// Rumble on the first game controller SDL finds.
#include "engine/platform/ControllerRumble.hpp"

struct _SDL_GameController;

namespace desktop {

class SdlControllerRumble final : public engine::ControllerRumble {
 public:
  ~SdlControllerRumble() override;
  bool FindDevice(std::string& problem) override;
  bool HasDevice() override { return controller_ != nullptr; }
  bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds,
              std::string& problem) override;
  void Close() override;

 private:
  bool triedInit_ = false;  // the controller subsystem is brought up once until Close
  bool sdlStarted_ = false;
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace desktop
