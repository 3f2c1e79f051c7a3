#pragma once
// The one error a switch over an enumeration raises for a value outside it.
#include <string_view>

namespace engine {

// Throws std::out_of_range with "<type> value out of range: <value>", followed by
// " (parameter \"<parameter>\")" when the value came in through a named parameter.
[[noreturn]] void ThrowUnexpectedEnum(std::string_view type, long long value,
                                      std::string_view parameter = {});

}  // namespace engine
