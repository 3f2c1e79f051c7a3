#pragma once
// Control paths as bindings write them: "<Mouse>/leftButton", "<Touchscreen>/touch*/position",
// "*/{Submit}". The first part picks devices by layout ("<Pointer>" takes mouse, pen and
// touchscreen alike; "*" any device), the rest names the control segment by segment, where '*'
// matches any run of characters within a segment and "{Usage}" any control with that usage.
// Matching ignores case.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputDevice.hpp"

namespace engine::input {

class InputControl;

class InputControlPath {
 public:
  // An empty or malformed path parses to one that matches nothing (Valid() false).
  explicit InputControlPath(std::string_view path);

  bool Valid() const { return valid_; }
  const std::string& Text() const { return text_; }
  bool MatchesDevice(const InputDevice& device) const;
  bool Matches(const InputControl& control) const;

  // The layout names a device answers to: its own, then the ones it derives from.
  static std::span<const std::string_view> LayoutsOf(DeviceKind kind);
  static bool EqualNoCase(std::string_view a, std::string_view b);
  // '*' matches any run of characters (none included).
  static bool GlobNoCase(std::string_view pattern, std::string_view text);
  static std::vector<std::string> Split(std::string_view path, char separator = '/');

 private:
  std::string text_;
  bool valid_ = false;
  bool anyDevice_ = false;
  std::string layout_;
  std::vector<std::string> segments_;
};

}  // namespace engine::input
