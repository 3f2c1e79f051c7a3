/*
 * Forwards every lookup to one RemoteConfigValues, which decides on defaults, ranges and wrong
 * kinds, so the services deriving from this class cannot differ in how they read a key.
 * FetchConfigs stays abstract: a derived class supplies it and keeps values_ and status_ up to
 * date.
 */
#pragma once
// The reading side every remote-configuration service shares: the current values and the
// request status, answered the same way by the desktop service and by the test fake.
#include "services/remoteconfig/IRemoteConfigService.hpp"
#include "services/remoteconfig/RemoteConfigValues.hpp"

namespace services {

class ValueBackedRemoteConfig : public IRemoteConfigService {
 public:
  bool GetBool(std::string_view key, bool defaultValue) const override {
    return values_.GetBool(key, defaultValue);
  }
  float GetFloat(std::string_view key, float defaultValue) const override {
    return values_.GetFloat(key, defaultValue);
  }
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override {
    return values_.GetInt(key, defaultValue);
  }
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const override {
    return values_.GetLong(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return values_.GetString(key, defaultValue);
  }
  std::string GetJson(std::string_view key, std::string_view defaultValue) const override {
    return values_.GetJson(key, defaultValue);
  }
  bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
  std::vector<std::string> GetKeys() const override { return values_.GetKeys(); }
  std::string ConfigJson() const override { return values_.ConfigJson(); }
  std::string AssignmentId() const override { return values_.AssignmentId(); }
  std::string EnvironmentId() const override { return values_.EnvironmentId(); }
  // Shows the state as last set by the derived class; asking does not move a fetch along.
  ConfigRequestStatus RequestStatus() const override { return status_; }

 protected:
  // There is no lock, and a const getter may still write inside it when it records a key of the
  // wrong kind.
  RemoteConfigValues values_;  // main thread only
  // Stays None until a derived class records its first fetch.
  ConfigRequestStatus status_ = ConfigRequestStatus::None;
};

}  // namespace services
