#pragma once
// A game controller's motors. The haptics service decides when to rumble and counts its
// pulses; this only finds a controller and drives it.
#include <cstdint>
#include <string>

namespace engine {

class ControllerRumble {
 public:
  virtual ~ControllerRumble() = default;
  // Looks for an attached controller (bringing the controller support up on first use) and
  // lets go of one that was unplugged; a controller newly opened is named in the log. False when
  // there is none to rumble; `problem` is set when the support itself failed (it is not tried
  // again until Close).
  virtual bool FindDevice(std::string& problem) = 0;
  // A controller is open now (nothing is looked for).
  virtual bool HasDevice() = 0;
  // Both motors (0..0xFFFF) for so long. False, with `problem`, when the controller refuses.
  virtual bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds,
                      std::string& problem) = 0;
  // Lets go of the controller and of the controller support.
  virtual void Close() = 0;
};

}  // namespace engine
