#pragma once
// The remote-configuration service as the game meets it: ask for a fetch, then read typed
// values by key with a default of your own. A fetch always completes (from the server, from the
// last good answer kept on disk, or from the defaults) and says which on fetchCompleted, which
// is raised on the main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.hpp"

namespace services {

// What the player and the app tell the service about themselves; nothing yet.
struct UserAttributes {};
struct AppAttributes {};

// Where the configuration of a completed fetch came from.
enum class ConfigOrigin { Default, Cached, Remote };

enum class ConfigRequestStatus { None, Pending, Success, Failed };

struct ConfigResponse {
  ConfigOrigin requestOrigin = ConfigOrigin::Default;
  ConfigRequestStatus status = ConfigRequestStatus::None;
};

// Names for log lines; an unknown value throws std::out_of_range.
std::string_view ToString(ConfigOrigin origin);
std::string_view ToString(ConfigRequestStatus status);

class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;

  // Starts a fetch; it completes later through fetchCompleted, never inside a frame's wait.
  virtual void FetchConfigs(const UserAttributes& user, const AppAttributes& app) = 0;

  // The value under key in the current configuration, or defaultValue when it is absent or of
  // another kind.
  virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  // A nested value as JSON text; a string value is returned as it is (JSON kept in a string).
  virtual std::string GetJson(std::string_view key, std::string_view defaultValue) const = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::vector<std::string> GetKeys() const = 0;
  // The whole current configuration as one JSON object.
  virtual std::string ConfigJson() const = 0;

  virtual std::string AssignmentId() const = 0;
  virtual std::string EnvironmentId() const = 0;
  virtual ConfigRequestStatus RequestStatus() const = 0;

  engine::Event<const ConfigResponse&> fetchCompleted;
};

}  // namespace services
