#pragma once
// Helpers that settings-asset structs use in their from_json, so that a bad asset is reported
// with the path of the field that was wrong ("levels[3].walls[0].hp: expected number, got
// string") instead of a bare type error.
//
//   void from_json(const nlohmann::json& j, Wall& wall) {
//     engine::json::Required(j, "hp", wall.hp);
//     engine::json::Optional(j, "color", wall.color);   // keeps the default when absent
//   }
//
// Values are read strictly: a string is never taken for a number, a number with a fraction is
// never taken for an int, a number out of the field's type (a float past 3.4e38, an int past
// its bits) is an error, and so is a number that is not finite. What a value means is checked
// where it is read, with a rule:
//
//     engine::json::Optional(j, "factorCoins", level.factorCoins, engine::json::AtLeast{0});
//     // "field factorCoins: must be ≥ 0, got -1"
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::json {

class FieldError : public std::runtime_error {
 public:
  // path is empty for the value being read itself; Within adds the enclosing fields.
  FieldError(std::string path, std::string problem)
      : std::runtime_error(Describe(path, problem)),
        path_(std::move(path)),
        problem_(std::move(problem)) {}

  const std::string& Path() const { return path_; }
  const std::string& Problem() const { return problem_; }

  // The same error seen from the enclosing value: "hp" inside "walls[0]" is "walls[0].hp".
  FieldError Within(std::string_view parent) const {
    std::string path(parent);
    if (!path_.empty()) {
      if (path_.front() != '[') path += '.';
      path += path_;
    }
    return FieldError(std::move(path), problem_);
  }

 private:
  static std::string Describe(const std::string& path, const std::string& problem) {
    return path.empty() ? problem : "field " + path + ": " + problem;
  }
  std::string path_;
  std::string problem_;
};

// The JSON kind of a value as it is named in error lines.
inline std::string_view KindName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "number";
    case nlohmann::json::value_t::string:
      return "string";
    case nlohmann::json::value_t::array:
      return "array";
    case nlohmann::json::value_t::object:
      return "object";
    case nlohmann::json::value_t::binary:
      return "binary";
    case nlohmann::json::value_t::discarded:
      return "discarded";
  }
  return "unknown";
}

namespace detail {

// Where the value being read sits: the document (while one is named) and the fields leading
// to the value, outermost first.
struct ReadPlace {
  std::string document;
  std::vector<std::string> path;
};
inline ReadPlace& CurrentReadPlace() {
  thread_local ReadPlace place;
  return place;
}

}  // namespace detail

// One field or item deeper for as long as it lives (readers of their own kinds of value use it
// around a field they read); nothing while no document is named.
class PlaceStep {
 public:
  explicit PlaceStep(std::string_view step)
      : active_(!detail::CurrentReadPlace().document.empty()) {
    if (active_) detail::CurrentReadPlace().path.emplace_back(step);
  }
  ~PlaceStep() {
    if (active_) detail::CurrentReadPlace().path.pop_back();
  }
  PlaceStep(const PlaceStep&) = delete;
  PlaceStep& operator=(const PlaceStep&) = delete;

 private:
  bool active_;
};

// Names the document being read for as long as it lives (the settings-asset loader does this
// around each read), so a value read from it can say where it came from.
class ReadingDocument {
 public:
  explicit ReadingDocument(std::string document) {
    auto& place = detail::CurrentReadPlace();
    previous_ = std::exchange(place.document, std::move(document));
    previousPath_ = std::exchange(place.path, {});
  }
  ~ReadingDocument() {
    auto& place = detail::CurrentReadPlace();
    place.document = std::move(previous_);
    place.path = std::move(previousPath_);
  }
  ReadingDocument(const ReadingDocument&) = delete;
  ReadingDocument& operator=(const ReadingDocument&) = delete;

 private:
  std::string previous_;
  std::vector<std::string> previousPath_;
};

// Where the value being read sits, "DataBase.json, field levels[3].ObjectTemplate"; empty while
// no document is named.
inline std::string CurrentPlace() {
  const auto& place = detail::CurrentReadPlace();
  if (place.document.empty()) return {};
  std::string path;
  for (const auto& step : place.path) {
    if (!path.empty() && step.front() != '[') path += '.';
    path += step;
  }
  return path.empty() ? place.document : place.document + ", field " + path;
}

// The same for a field of the value being read.
inline std::string CurrentPlace(std::string_view field) {
  const PlaceStep step(field);
  return CurrentPlace();
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

[[noreturn]] inline void ThrowMistyped(std::string_view expected, const nlohmann::json& j) {
  throw FieldError("", "expected " + std::string(expected) + ", got " + std::string(KindName(j)));
}

template <class T>
[[noreturn]] void ThrowOutOfRange(const nlohmann::json& j) {
  throw FieldError("", "number " + j.dump() + " out of range (" +
                           std::to_string(std::numeric_limits<T>::min()) + " to " +
                           std::to_string(std::numeric_limits<T>::max()) + ")");
}

template <class T>
void ReadInteger(const nlohmann::json& j, T& out) {
  if (!j.is_number()) ThrowMistyped("number", j);
  if (j.is_number_float()) {
    double value = j.get<double>();
    if (!std::isfinite(value) || value != std::floor(value))
      throw FieldError("", "expected whole number, got " + j.dump());
    // 2^digits is exact in a double, where the type's max itself may round up past the range.
    const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if (value < static_cast<double>(std::numeric_limits<T>::min()) || value >= end)
      ThrowOutOfRange<T>(j);
    out = static_cast<T>(value);
  } else if (j.is_number_unsigned()) {
    auto value = j.get<std::uint64_t>();
    if (!std::in_range<T>(value)) ThrowOutOfRange<T>(j);
    out = static_cast<T>(value);
  } else {
    auto value = j.get<std::int64_t>();
    if (!std::in_range<T>(value)) ThrowOutOfRange<T>(j);
    out = static_cast<T>(value);
  }
}

template <class T>
void ReadFloat(const nlohmann::json& j, T& out) {
  if (!j.is_number()) ThrowMistyped("number", j);
  const double value = j.get<double>();
  // JSON text cannot say infinity, but a document built in code can hold one.
  if (!std::isfinite(value)) throw FieldError("", "expected a finite number");
  if (std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max()))
    throw FieldError("", "number " + j.dump() + " out of range (at most " +
                             nlohmann::json(std::numeric_limits<T>::max()).dump() + " either way)");
  out = static_cast<T>(value);
}

}  // namespace detail

// Reads one value into out. Numbers, bools, strings, enums (by number), vectors, std::array,
// std::optional (null is empty), maps with string keys and nlohmann::json itself are read here;
// any other type goes to its own from_json.
template <class T>
void Read(const nlohmann::json& j, T& out) {
  if constexpr (std::is_same_v<T, nlohmann::json>) {
    out = j;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) detail::ThrowMistyped("boolean", j);
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    detail::ReadInteger(j, raw);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    detail::ReadInteger(j, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    detail::ReadFloat(j, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) detail::ThrowMistyped("string", j);
    out = j.get_ref<const std::string&>();
  } else if constexpr (detail::IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      typename T::value_type value{};
      Read(j, value);
      out = std::move(value);
    }
  } else if constexpr (detail::IsVector<T>::value) {
    if (!j.is_array()) detail::ThrowMistyped("array", j);
    T result;
    result.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};
      const PlaceStep step("[" + std::to_string(i) + "]");
      try {
        Read(j[i], item);
      } catch (const FieldError& e) {
        throw e.Within("[" + std::to_string(i) + "]");
      }
      result.push_back(std::move(item));
    }
    out = std::move(result);
  } else if constexpr (detail::IsArray<T>::value) {
    if (!j.is_array()) detail::ThrowMistyped("array", j);
    if (j.size() != out.size())
      throw FieldError(
          "", "expected " + std::to_string(out.size()) + " items, got " + std::to_string(j.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
      const PlaceStep step("[" + std::to_string(i) + "]");
      try {
        Read(j[i], out[i]);
      } catch (const FieldError& e) {
        throw e.Within("[" + std::to_string(i) + "]");
      }
    }
  } else if constexpr (detail::IsStringMap<T>::value) {
    if (!j.is_object()) detail::ThrowMistyped("object", j);
    T result;
    for (const auto& [key, item] : j.items()) {
      typename T::mapped_type value{};
      const PlaceStep step(key);
      try {
        Read(item, value);
      } catch (const FieldError& e) {
        throw e.Within(key);
      }
      result.emplace(key, std::move(value));
    }
    out = std::move(result);
  } else {
    // A struct with its own from_json: errors from our helpers inside it carry their path
    // already; a plain nlohmann error is kept as the problem of this value.
    try {
      j.get_to(out);
    } catch (const nlohmann::json::exception& e) {
      throw FieldError("", e.what());
    }
  }
}

namespace detail {

inline const nlohmann::json* Member(const nlohmann::json& j, std::string_view field) {
  if (!j.is_object()) ThrowMistyped("object", j);
  auto it = j.find(std::string(field));
  return it == j.end() ? nullptr : &*it;
}

}  // namespace detail

// Rules for what a value may be, beyond its type. Each names the bound in its error.
template <class T>
struct AtLeast {  // value >= min
  T min;
};
template <class T>
struct Above {  // value > min
  T min;
};
// Written out for compilers without deduction for aggregates.
template <class T>
AtLeast(T) -> AtLeast<T>;
template <class T>
Above(T) -> Above<T>;
struct NonEmpty {};  // a list or text with at least one item
struct Unchecked {};

namespace detail {

template <class T>
std::string BoundText(T bound) {
  if constexpr (std::is_floating_point_v<T>) {
    if (bound == std::floor(bound) && std::fabs(bound) < 1e15)
      return std::to_string(static_cast<long long>(bound));
    return nlohmann::json(bound).dump();
  } else {
    return std::to_string(bound);
  }
}

template <class T>
void Check(const nlohmann::json&, const T&, Unchecked) {}

template <class T, class B>
void Check(const nlohmann::json& j, const T& value, AtLeast<B> rule) {
  if (!(value >= rule.min))
    throw FieldError("", "must be ≥ " + BoundText(rule.min) + ", got " + j.dump());
}

template <class T, class B>
void Check(const nlohmann::json& j, const T& value, Above<B> rule) {
  if (!(value > rule.min))
    throw FieldError("", "must be > " + BoundText(rule.min) + ", got " + j.dump());
}

template <class T>
void Check(const nlohmann::json&, const T& value, NonEmpty) {
  if (value.empty()) throw FieldError("", "must not be empty");
}

template <class T, class Rule>
void ReadMember(const nlohmann::json& value, std::string_view field, T& out, const Rule& rule) {
  const PlaceStep step(field);
  try {
    if constexpr (std::is_same_v<Rule, Unchecked>) {
      Read(value, out);
    } else {
      // Read aside, so a value that breaks the rule never reaches out.
      T read{};
      Read(value, read);
      Check(value, read, rule);
      out = std::move(read);
    }
  } catch (const FieldError& e) {
    throw e.Within(field);
  }
}

}  // namespace detail

// The field must be present, of the right type and, with a rule, keep to it.
template <class T, class Rule = Unchecked>
void Required(const nlohmann::json& j, std::string_view field, T& out, const Rule& rule = {}) {
  const nlohmann::json* value = detail::Member(j, field);
  if (!value) throw FieldError(std::string(field), "missing");
  detail::ReadMember(*value, field, out, rule);
}

// An absent field keeps out as it is; a present one must still be of the right type and keep to
// the rule. Returns whether the field was present.
template <class T, class Rule = Unchecked>
bool Optional(const nlohmann::json& j, std::string_view field, T& out, const Rule& rule = {}) {
  const nlohmann::json* value = detail::Member(j, field);
  if (!value) return false;
  detail::ReadMember(*value, field, out, rule);
  return true;
}

}  // namespace engine::json
