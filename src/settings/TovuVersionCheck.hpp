#pragma once
// Version strings as the stores publish them ("1.2.10", "1.3.0b2", "2.3.1f1") compared as
// major.minor.patch numbers. Anything that does not parse counts as 0, so a broken or empty
// remote version never reports an update.
#include <cstdint>
#include <string_view>

namespace tovu {

class TovuVersionCheck {
 public:
  struct Version {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
    bool operator==(const Version&) const = default;
  };

  static Version Parse(std::string_view version);
  // The number at position index (0 major, 1 minor, 2 patch); 0 when missing or not a number.
  static std::int32_t PartialVersion(std::string_view version, int index);
  static std::int32_t MajorVersion(std::string_view version);
  static std::int32_t MinorVersion(std::string_view version);
  static std::int32_t PatchVersion(std::string_view version);

  static bool LessThan(std::string_view a, std::string_view b);
  static bool LessThanOrEqual(std::string_view a, std::string_view b);
  static bool GreaterThan(std::string_view a, std::string_view b);
  static bool GreaterThanOrEqual(std::string_view a, std::string_view b);
  static bool Equal(std::string_view a, std::string_view b);
};

}  // namespace tovu
