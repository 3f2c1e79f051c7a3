#pragma once
// One table per enumeration, looked up one way. An enumeration gives its names by
// specialising EnumNames:
//
//   template <> struct engine::EnumNames<MyEnum> {
//     static constexpr std::string_view type = "MyEnum";
//     static constexpr engine::EnumName<MyEnum> entries[] = {{MyEnum::A, "A"}, ...};
//   };
//
// NameOf(value) gives a value's name and throws std::out_of_range ("MyEnum value out of range:
// 7") for a value outside the table; the text parsers (tovu::TovuEnumUtil) read the same table.
// Other per-value data (a colour, a glyph) is an EnumEntry table read with EnumLookup.
#include <cstddef>
#include <string_view>

#include "engine/UnexpectedEnum.hpp"

namespace engine {

template <class T>
struct EnumName {
  T value;
  std::string_view name;
};

// Specialise with `type` (the enumeration's name for errors) and `entries`.
template <class T>
struct EnumNames;

template <class T, class V>
struct EnumEntry {
  T key;
  V value;
};

// The value's entry in table; a key outside it throws std::out_of_range naming type (and the
// parameter the key came in through, when given).
template <class T, class V, std::size_t N>
constexpr const V& EnumLookup(std::string_view type, T key, const EnumEntry<T, V> (&table)[N],
                              std::string_view parameter = {}) {
  static_assert(std::is_enum_v<T>);
  for (const EnumEntry<T, V>& entry : table)
    if (entry.key == key) return entry.value;
  ThrowUnexpectedEnum(type, static_cast<long long>(key), parameter);
}

// The value's name, or an empty text for a value outside the table.
template <class T>
constexpr std::string_view FindName(T value) {
  static_assert(std::is_enum_v<T>);
  for (const EnumName<T>& entry : EnumNames<T>::entries)
    if (entry.value == value) return entry.name;
  return {};
}

template <class T>
constexpr std::string_view NameOf(T value, std::string_view parameter = {}) {
  const std::string_view name = FindName(value);
  if (name.empty())
    ThrowUnexpectedEnum(EnumNames<T>::type, static_cast<long long>(value), parameter);
  return name;
}

}  // namespace engine
