#pragma once
// Short numbers for coins and hit points: 999, 1k, 25m; negatives are never shortened.
#include <array>
#include <string>
#include <string_view>

namespace vs {

class VSFormatNum {
 public:
  static constexpr std::array<std::string_view, 5> names{"", "k", "m", "b", "t"};

  static std::string Format(int num);
  static std::string Format(float num);
};

}  // namespace vs
