/*
 * Compares dotted version texts by their first three numbers. Each text is cut at a build letter,
 * split at the dots and parsed, with 0 for a missing or unreadable part. LessThan alone decides
 * the order, and the other comparisons are derived from it.
 */
#include "settings/TovuVersionCheck.hpp"

#include <limits>

namespace tovu {
namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A signed decimal with optional blanks around it and an optional leading sign; anything else,
// including a number that does not fit 32 bits, is 0.
std::int32_t ParseNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so the 64-bit magnitude cannot overflow on long input. One above
    // the maximum passes here because -2147483648 is a valid value.
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  std::int64_t value = negative ? -magnitude : magnitude;
  // Refuses the positive 2147483648 that the check in the loop lets through.
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t TovuVersionCheck::PartialVersion(std::string_view version, int index) {
  if (index < 0) return 0;
  // Alpha, beta, fix and patch builds share the numbers of their release: 2.3.1f1 is 2.3.1.
  if (auto cut = version.find_first_of("abfp"); cut != std::string_view::npos)
    version = version.substr(0, cut);
  // Drops one leading part per round. For "2.13.1f1" and index 1, the text is cut to "2.13.1",
  // loses "2." and yields 13. For "2.3" and index 2 the dots run out, giving 0.
  for (int position = 0;; ++position) {
    auto dot = version.find('.');
    // With no dot left, dot is npos and substr takes the whole remainder.
    if (position == index) return ParseNumber(version.substr(0, dot));
    if (dot == std::string_view::npos) return 0;
    version.remove_prefix(dot + 1);
  }
}

TovuVersionCheck::Version TovuVersionCheck::Parse(std::string_view version) {
  return {MajorVersion(version), MinorVersion(version), PatchVersion(version)};
}

std::int32_t TovuVersionCheck::MajorVersion(std::string_view version) {
  return PartialVersion(version, 0);
}
std::int32_t TovuVersionCheck::MinorVersion(std::string_view version) {
  return PartialVersion(version, 1);
}
std::int32_t TovuVersionCheck::PatchVersion(std::string_view version) {
  return PartialVersion(version, 2);
}

// Compares numbers, not text, so 1.9.0 is less than 1.10.0. A later part counts only when those
// before it are equal.
bool TovuVersionCheck::LessThan(std::string_view a, std::string_view b) {
  Version x = Parse(a), y = Parse(b);
  if (x.major != y.major) return x.major < y.major;
  if (x.minor != y.minor) return x.minor < y.minor;
  return x.patch < y.patch;
}

bool TovuVersionCheck::LessThanOrEqual(std::string_view a, std::string_view b) {
  // The second test adds equality: neither version is less than the other.
  return LessThan(a, b) || !LessThan(b, a);
}
bool TovuVersionCheck::GreaterThan(std::string_view a, std::string_view b) {
  return !LessThanOrEqual(a, b);
}
bool TovuVersionCheck::GreaterThanOrEqual(std::string_view a, std::string_view b) {
  return !LessThan(a, b);
}
bool TovuVersionCheck::Equal(std::string_view a, std::string_view b) {
  return !LessThan(a, b) && !LessThan(b, a);
}

}  // namespace tovu
