#include "engine/KillSwitch.hpp"

#include <csignal>
#include <cstdlib>
#include <string>

namespace engine {

void KillSwitchReached(std::string_view flow, int step) {
  static const char* const wanted = std::getenv("VARDO_KILL_AT");
  if (!wanted || !*wanted) return;
  if (std::string(flow) + ":" + std::to_string(step) != wanted) return;
  std::raise(SIGKILL);
}

}  // namespace engine
