#pragma once
// Enumeration values from text: a name (in any case), a number, or names joined by commas
// (their values combined, as flags). An enumeration takes part by giving its name table, the
// one table engine::NameOf reads too (engine/EnumNames.hpp says how).
//
// Parsing never throws: ParseEnum warns and gives the default value, the others answer false.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/EnumNames.hpp"
#include "engine/Log.hpp"

namespace tovu {

template <class T>
using TovuEnumName = engine::EnumName<T>;

class TovuEnumUtil {
 public:
  template <class T>
  static bool CanBeParsedToEnum(std::string_view value) {
    T ignored{};
    return Parse<T>(value, ignored).empty();
  }

  template <class T>
  static T ParseEnum(std::string_view value) {
    T result{};
    const std::string error = Parse<T>(value, result);
    if (error.empty()) return result;
    engine::Log::Warning("Enum Parsing failed: " + error);
    return T{};
  }

  template <class T>
  static bool TryParseEnum(std::string_view value, T& result) {
    if (Parse<T>(value, result).empty()) return true;
    result = T{};
    return false;
  }

  // The same against a table given here.
  template <class T>
  static bool TryParseEnum(std::string_view value, std::span<const TovuEnumName<T>> names,
                           T& result) {
    if (Parse<T>(value, names, result).empty()) return true;
    result = T{};
    return false;
  }

  // What is wrong with value as a T ("" when nothing is), with the parsed value in result.
  template <class T>
  static std::string Parse(std::string_view value, T& result) {
    return Parse<T>(value, std::span<const TovuEnumName<T>>(engine::EnumNames<T>::entries), result);
  }

  template <class T>
  static std::string Parse(std::string_view value, std::span<const TovuEnumName<T>> names,
                           T& result) {
    static_assert(std::is_enum_v<T>);
    using U = std::underlying_type_t<T>;
    const std::string_view text = Trim(value);
    if (text.empty()) return "Must specify valid information for parsing in the string.";
    const char first = text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
      std::optional<U> number = ParseNumber<U>(text);
      if (!number)
        return "The value '" + std::string(value) + "' is not a number of " + TypeRange<U>();
      result = static_cast<T>(*number);
      return "";
    }
    using Bits = std::make_unsigned_t<U>;
    Bits bits = 0;
    std::size_t start = 0;
    while (true) {
      std::size_t comma = text.find(',', start);
      const std::string_view part = Trim(text.substr(
          start, comma == std::string_view::npos ? text.size() - start : comma - start));
      const TovuEnumName<T>* found = nullptr;
      for (const TovuEnumName<T>& entry : names)
        if (SameIgnoringCase(entry.name, part)) {
          found = &entry;
          break;
        }
      if (!found) return "Requested value '" + std::string(value) + "' was not found.";
      bits |= static_cast<Bits>(static_cast<U>(found->value));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    result = static_cast<T>(static_cast<U>(bits));
    return "";
  }

 private:
  static constexpr bool IsEnumSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  }
  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsEnumSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsEnumSpace(s.back())) s.remove_suffix(1);
    return s;
  }
  static constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
  static bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
  }
  template <class U>
  static std::string TypeRange() {
    return "from " + std::to_string(+std::numeric_limits<U>::min()) + " to " +
           std::to_string(+std::numeric_limits<U>::max());
  }
  // A whole number with an optional sign, within U.
  template <class U>
  static std::optional<U> ParseNumber(std::string_view text) {
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
      negative = text.front() == '-';
      text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Magnitudes up to 2^64 - 1, then the range of U with the sign.
    std::uint64_t magnitude = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      const auto digit = static_cast<std::uint64_t>(c - '0');
      if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
      magnitude = magnitude * 10 + digit;
    }
    if (negative) {
      if constexpr (std::is_unsigned_v<U>) {
        if (magnitude != 0) return std::nullopt;
        return U{0};
      } else {
        const auto limit = static_cast<std::uint64_t>(-(std::numeric_limits<U>::min() + 1)) + 1;
        if (magnitude > limit) return std::nullopt;
        if (magnitude == limit) return std::numeric_limits<U>::min();
        return static_cast<U>(-static_cast<std::int64_t>(magnitude));
      }
    }
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<U>::max())) return std::nullopt;
    return static_cast<U>(magnitude);
  }
};

}  // namespace tovu
