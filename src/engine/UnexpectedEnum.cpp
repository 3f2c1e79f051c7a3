/*
 * Builds the message for an enumeration value outside its range and throws it, adding the
 * parameter's name only when one is given.
 */
#include "engine/UnexpectedEnum.hpp"

#include <stdexcept>
#include <string>

namespace engine {

void ThrowUnexpectedEnum(std::string_view type, long long value, std::string_view parameter) {
  std::string message = std::string(type) + " value out of range: " + std::to_string(value);
  if (!parameter.empty()) message += " (parameter \"" + std::string(parameter) + "\")";
  throw std::out_of_range(message);
}

}  // namespace engine
