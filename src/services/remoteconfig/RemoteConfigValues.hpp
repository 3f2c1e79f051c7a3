#pragma once
// One remote configuration: the values by key plus the assignment and environment ids, read
// from a server's answer or the cache file, and the typed lookups both services answer with.
//
// Accepted documents (the server's answer and the cache file alike):
//   {"tovu.ABGroup": "B", "tovu.version.android": "1.4.0", "lives": 3, "boss": {"hp": 40}}
// or, with ids:
//   {"configs": {"tovu.ABGroup": "B"}, "assignmentId": "a-17", "environmentId": "production"}
// A top-level "configs" holding an object selects the second form; the ids are optional
// strings. Values may be booleans, numbers, strings, null, or nested arrays and objects (at most
// 64 levels deep, which keeps a hostile answer from exhausting the stack).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class RemoteConfigValues {
 public:
  static constexpr int kMaxDepth = 64;

  RemoteConfigValues() = default;
  explicit RemoteConfigValues(nlohmann::json::object_t configs, std::string assignmentId = {},
                              std::string environmentId = {});

  // The configuration in text, or nullopt with problem saying what was wrong.
  static std::optional<RemoteConfigValues> Parse(std::string_view text, std::string& problem);
  // The form with ids, which Parse reads back unchanged (what the cache file holds).
  std::string ToDocument() const;

  // A value of another kind than asked for is reported once per key (an error line naming the
  // key) and answered with the default.
  bool GetBool(std::string_view key, bool defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  std::string GetJson(std::string_view key, std::string_view defaultValue) const;

  bool HasKey(std::string_view key) const;
  std::vector<std::string> GetKeys() const;  // in key order
  std::string ConfigJson() const;
  // A configuration's JSON (as ConfigJson gives it) fit for the log: the value of every key
  // that names a secret (a password, token, key, …) and every value that looks like one (a long
  // run of letters and digits) shown as "***", every address as UrlForLog gives it.
  static std::string ConfigJsonForLog(std::string_view configJson);
  const std::string& AssignmentId() const { return assignmentId_; }
  const std::string& EnvironmentId() const { return environmentId_; }

  void Set(std::string key, nlohmann::json value);
  void Remove(std::string_view key);
  void SetIds(std::string assignmentId, std::string environmentId);

 private:
  const nlohmann::json* Find(std::string_view key) const;
  void ReportWrongKind(std::string_view key, std::string_view expected,
                       const nlohmann::json& value) const;

  nlohmann::json::object_t configs_;
  std::string assignmentId_;
  std::string environmentId_;
  mutable std::set<std::string, std::less<>> reported_;  // keys already reported as wrong
};

}  // namespace services
