/*
 * Parses a binding's control path once, then tests devices and controls against it. The
 * constructor sets valid_ only at its very end, and both match methods go through that flag, so a
 * rejected path matches nothing. The device part is compared with layout names, the remaining
 * segments with the control's own by wildcard, and a trailing usage with the control's usage list.
 */
#include "engine/input/actions/InputControlPath.hpp"

#include <cctype>

#include "engine/input/actions/InputControl.hpp"

namespace engine::input {

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool IsUsage(std::string_view segment) {
  return segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
}
}  // namespace

InputControlPath::InputControlPath(std::string_view path) : text_(path) {
  auto parts = Split(path);
  // A device alone is not enough: "<Mouse>" splits into one part and stays invalid.
  if (parts.size() < 2) return;
  const std::string& device = parts.front();
  if (device == "*") {
    anyDevice_ = true;
  } else if (device.size() > 2 && device.front() == '<' && device.back() == '>') {
    // Strips the angle brackets: "<Mouse>" gives "Mouse". The size test above turns away "<>".
    layout_ = device.substr(1, device.size() - 2);
  } else {
    return;
  }
  segments_.assign(parts.begin() + 1, parts.end());
  for (auto& s : segments_)
    if (s.empty()) return;
  // A usage stands for a whole control name, so it can only be the last segment.
  for (std::size_t i = 0; i + 1 < segments_.size(); ++i)
    if (IsUsage(segments_[i])) return;
  valid_ = true;
}

// The spans point into static arrays, so they stay good after the call.
std::span<const std::string_view> InputControlPath::LayoutsOf(DeviceKind kind) {
  static constexpr std::string_view kMouse[] = {"Mouse", "Pointer"};
  static constexpr std::string_view kPen[] = {"Pen", "Pointer"};
  static constexpr std::string_view kTouchscreen[] = {"Touchscreen", "Pointer"};
  static constexpr std::string_view kKeyboard[] = {"Keyboard"};
  switch (kind) {
    case DeviceKind::Mouse:
      return kMouse;
    case DeviceKind::Pen:
      return kPen;
    case DeviceKind::Touchscreen:
      return kTouchscreen;
    case DeviceKind::Keyboard:
      return kKeyboard;
  }
  return {};
}

bool InputControlPath::MatchesDevice(const InputDevice& device) const {
  if (!valid_) return false;
  if (anyDevice_) return true;
  for (auto layout : LayoutsOf(device.Kind()))
    if (EqualNoCase(layout, layout_)) return true;
  return false;
}

bool InputControlPath::Matches(const InputControl& control) const {
  if (!MatchesDevice(control.Device())) return false;
  if (IsUsage(segments_.back())) {
    std::string_view usage(segments_.back());
    usage = usage.substr(1, usage.size() - 2);
    // Segments before the usage narrow where the control sits ("touch0/{Press}").
    const auto& names = control.Segments();
    // The control may sit deeper than the path says: "<Touchscreen>/{Point}" has one segment yet
    // takes "touch3/position", which has two.
    if (names.size() < segments_.size()) return false;
    for (std::size_t i = 0; i + 1 < segments_.size(); ++i)
      if (!GlobNoCase(segments_[i], names[i])) return false;
    return control.HasUsage(usage);
  }
  const auto& names = control.Segments();
  // Without a usage the depth must agree, since a '*' never crosses a '/'.
  if (names.size() != segments_.size()) return false;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!GlobNoCase(segments_[i], names[i])) return false;
  return true;
}

bool InputControlPath::EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool InputControlPath::GlobNoCase(std::string_view pattern, std::string_view text) {
  // Iterative wildcard match, backtracking to the latest '*'.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && Lower(pattern[p]) == Lower(text[t])) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the latest '*' swallows one more character and matching resumes behind it.
      // For "*b" against "abb", the '*' first takes nothing, then "a", then "ab", and the last 'b'
      // matches.
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Empty pieces are kept: "a//b" gives three and an empty path gives one, which lets the
// constructor reject doubled or trailing slashes.
std::vector<std::string> InputControlPath::Split(std::string_view path, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find(separator, start);
    out.emplace_back(
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace engine::input
