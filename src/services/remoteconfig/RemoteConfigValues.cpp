#include "services/remoteconfig/RemoteConfigValues.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/JsonFields.hpp"
#include "engine/JsonText.hpp"
#include "engine/Log.hpp"
#include "engine/UrlForLog.hpp"

namespace services {
namespace {

using Json = nlohmann::json;

// A missing or null id is an empty string, not an error; nullopt means another kind was found and
// problem has been filled in.
std::optional<std::string> ReadId(const Json& document, const char* name, std::string& problem) {
  auto it = document.find(name);
  if (it == document.end() || it->is_null()) return std::string();
  if (!it->is_string()) {
    problem =
        std::string(name) + ": expected a string, got " + std::string(engine::json::KindName(*it));
    return std::nullopt;
  }
  return it->get<std::string>();
}

template <class T>
std::optional<T> WholeNumber(const Json& value) {
  constexpr auto lo = std::numeric_limits<T>::min();
  constexpr auto hi = std::numeric_limits<T>::max();
  // Must be tested before is_number_integer, which is true for unsigned values as well; reading
  // one above the signed 64-bit range as int64_t would change its value.
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v <= static_cast<std::uint64_t>(hi)) return static_cast<T>(v);
  } else if (value.is_number_integer()) {
    auto v = value.get<std::int64_t>();
    if (v >= lo && v <= hi) return static_cast<T>(v);
  } else if (value.is_number_float()) {
    // 3.0 is as good as 3; the range check is done in double, where hi + 1 is exact.
    double v = value.get<double>();
    // The upper bound is -lo, excluded: for 64 bits hi itself rounds up to 2^63 as a double, so
    // testing v <= hi would let 2^63 through to a cast that cannot hold it.
    if (std::isfinite(v) && std::trunc(v) == v && v >= static_cast<double>(lo) &&
        v < -static_cast<double>(lo))
      return static_cast<T>(v);
  }
  return std::nullopt;
}

// Key names that say their value is private.
bool IsSecretConfigKey(std::string_view key) {
  std::string lower(key);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::erase_if(lower, [](char c) { return c == '_' || c == '-' || c == '.' || c == ' '; });
  for (std::string_view word : {"pass", "secret", "token", "apikey", "accesskey", "privatekey",
                                "auth", "credential", "signature", "cookie", "session"})
    if (lower.find(word) != std::string::npos) return true;
  return lower.ends_with("key") && lower != "key";
}

// A value that looks like a key or token whatever its key says: at least 24 characters of
// letters, digits and + / = _ - with letters and digits both, and no blank.
bool LooksLikeSecretValue(std::string_view text) {
  if (text.size() < 24) return false;
  bool letter = false, digit = false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u))
      letter = true;
    else if (std::isdigit(u))
      digit = true;
    else if (c != '+' && c != '/' && c != '=' && c != '_' && c != '-' && c != '.')
      return false;
  }
  return letter && digit;
}

void MaskForLog(Json& value, bool secret) {
  if (value.is_object()) {
    for (auto& [key, item] : value.items()) MaskForLog(item, secret || IsSecretConfigKey(key));
  } else if (value.is_array()) {
    for (auto& item : value) MaskForLog(item, secret);
  } else if (secret) {
    value = "***";
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.find("://") != std::string::npos || text.find('@') != std::string::npos)
      value = engine::UrlForLog(text);
    else if (LooksLikeSecretValue(text))
      value = "***";
  }
}

// The replace handler puts a replacement character where a string is not valid UTF-8; the default
// handler would throw from dump. An indent of -1 prints on one line.
std::string Print(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

RemoteConfigValues::RemoteConfigValues(Json::object_t configs, std::string assignmentId,
                                       std::string environmentId)
    : configs_(std::move(configs)),
      assignmentId_(std::move(assignmentId)),
      environmentId_(std::move(environmentId)) {}

std::optional<RemoteConfigValues> RemoteConfigValues::Parse(std::string_view text,
                                                            std::string& problem) {
  // The limit is on the configuration itself, which the form with ids holds one level down:
  // the cache file wraps a flat answer that way, and must read back what was accepted.
  const int depth = engine::json::NestingDepth(text);
  if (depth > kMaxDepth + 1) {
    problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  std::optional<Json> parsed = engine::json::ParseText(text, problem, false, kMaxDepth + 1);
  if (!parsed) return std::nullopt;
  Json document = std::move(*parsed);
  if (!document.is_object()) {
    problem = "expected a JSON object, got " + std::string(engine::json::KindName(document));
    return std::nullopt;
  }
  auto configs = document.find("configs");
  if (configs == document.end() || !configs->is_object()) {
    if (depth > kMaxDepth) {
      problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
      return std::nullopt;
    }
    return RemoteConfigValues(document.get<Json::object_t>());
  }
  auto assignmentId = ReadId(document, "assignmentId", problem);
  if (!assignmentId) return std::nullopt;
  auto environmentId = ReadId(document, "environmentId", problem);
  if (!environmentId) return std::nullopt;
  return RemoteConfigValues(configs->get<Json::object_t>(), std::move(*assignmentId),
                            std::move(*environmentId));
}

// Wrapping even when both ids are empty keeps a configuration that has its own key "configs" from
// being mistaken for the form with ids.
std::string RemoteConfigValues::ToDocument() const {
  Json document = Json::object();
  document["configs"] = configs_;
  document["assignmentId"] = assignmentId_;
  document["environmentId"] = environmentId_;
  return Print(document, 2);
}

// The pointer leads into configs_ and holds only until that entry is removed or the configuration
// is replaced. A key holding null is found, so HasKey is true for it and the typed getters treat
// it as a wrong kind.
const Json* RemoteConfigValues::Find(std::string_view key) const {
  auto it = configs_.find(key);
  return it == configs_.end() ? nullptr : &it->second;
}

void RemoteConfigValues::ReportWrongKind(std::string_view key, std::string_view expected,
                                         const Json& value) const {
  // Const lookups write to reported_ here, so even reading needs a single thread or a lock. The
  // key alone is remembered: after a failed GetInt, a failed GetBool on the same key logs nothing.
  if (!reported_.emplace(key).second) return;  // once per key, not once per frame
  engine::Log::Error("Remote config: key \"" + std::string(key) + "\" holds " +
                     std::string(engine::json::KindName(value)) + " " + Print(value).substr(0, 80) +
                     ", expected " + std::string(expected) + "; using the default");
}

// No conversion is made: 1 and "true" are wrong kinds here.
bool RemoteConfigValues::GetBool(std::string_view key, bool defaultValue) const {
  const Json* value = Find(key);
  if (!value) return defaultValue;
  if (value->is_boolean()) return value->get<bool>();
  ReportWrongKind(key, "a boolean", *value);
  return defaultValue;
}

float RemoteConfigValues::GetFloat(std::string_view key, float defaultValue) const {
  const Json* value = Find(key);
  if (!value) return defaultValue;
  if (value->is_number()) {
    // Narrowing a double beyond the float range is undefined; such a value is refused.
    double number = value->get<double>();
    // 1e39 exceeds the largest float, about 3.4e38, and falls through to the report; so does NaN,
    // for which the comparison is false.
    if (std::abs(number) <= static_cast<double>(std::numeric_limits<float>::max()))
      return static_cast<float>(number);
  }
  ReportWrongKind(key, "a number within the range of a float", *value);
  return defaultValue;
}

std::int32_t RemoteConfigValues::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const Json* value = Find(key);
  if (!value) return defaultValue;
  if (auto number = WholeNumber<std::int32_t>(*value)) return *number;
  ReportWrongKind(key, "a whole number within 32 bits", *value);
  return defaultValue;
}

std::int64_t RemoteConfigValues::GetLong(std::string_view key, std::int64_t defaultValue) const {
  const Json* value = Find(key);
  if (!value) return defaultValue;
  if (auto number = WholeNumber<std::int64_t>(*value)) return *number;
  ReportWrongKind(key, "a whole number within 64 bits", *value);
  return defaultValue;
}

std::string RemoteConfigValues::GetString(std::string_view key,
                                          std::string_view defaultValue) const {
  const Json* value = Find(key);
  if (!value) return std::string(defaultValue);
  if (value->is_string()) return value->get<std::string>();
  ReportWrongKind(key, "a string", *value);
  return std::string(defaultValue);
}

// Any kind is acceptable, so nothing is reported: 5 gives "5" and null gives "null", while a
// string comes back without quotes.
std::string RemoteConfigValues::GetJson(std::string_view key, std::string_view defaultValue) const {
  const Json* value = Find(key);
  if (!value) return std::string(defaultValue);
  if (value->is_string()) return value->get<std::string>();
  return Print(*value);
}

bool RemoteConfigValues::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::vector<std::string> RemoteConfigValues::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(configs_.size());
  for (const auto& [key, value] : configs_) keys.push_back(key);
  return keys;
}

// The ids are left out. Each call copies the whole map into a JSON value before printing.
std::string RemoteConfigValues::ConfigJson() const { return Print(Json(configs_)); }

std::string RemoteConfigValues::ConfigJsonForLog(std::string_view configJson) {
  std::string problem;
  std::optional<Json> document = engine::json::ParseText(configJson, problem);
  if (!document) return "(unreadable: " + problem + ")";
  MaskForLog(*document, false);
  return Print(*document);
}

void RemoteConfigValues::Set(std::string key, Json value) {
  // Done before key is moved from. Forgetting the report lets a new value of the wrong kind be
  // logged again.
  reported_.erase(key);
  configs_.insert_or_assign(std::move(key), std::move(value));
}

void RemoteConfigValues::Remove(std::string_view key) {
  if (auto it = configs_.find(key); it != configs_.end()) configs_.erase(it);
  if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
}

void RemoteConfigValues::SetIds(std::string assignmentId, std::string environmentId) {
  assignmentId_ = std::move(assignmentId);
  environmentId_ = std::move(environmentId);
}

}  // namespace services
