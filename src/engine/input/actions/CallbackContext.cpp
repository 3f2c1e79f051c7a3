/*
 * Supplies the text around action callbacks: phase names, and the description that ReadValue
 * passes along with its value conversion.
 */
#include "engine/input/actions/CallbackContext.hpp"

#include "engine/input/actions/InputAction.hpp"

namespace engine::input {

const char* InputActionPhaseName(InputActionPhase phase) {
  switch (phase) {
    case InputActionPhase::Disabled:
      return "Disabled";
    case InputActionPhase::Waiting:
      return "Waiting";
    case InputActionPhase::Started:
      return "Started";
    case InputActionPhase::Performed:
      return "Performed";
    case InputActionPhase::Canceled:
      return "Canceled";
  }
  // Reached only by a value outside the enum, as each listed phase returns above.
  return "Unknown";
}

std::string CallbackContext::Describe() const {
  return "Input action '" + action_->FullName() + "'";
}

}  // namespace engine::input
