/*
 * Plays out scripted fetches. FetchConfigs either completes on the spot or queues a copy of the
 * current script in pending_, from which Advance, CompleteNext or FailNext later takes it. Both
 * routes end in Complete, which sets status_ before raising fetchCompleted. Completing a fetch
 * leaves values_ alone; only the setters change it.
 */
#include "services/remoteconfig/FakeRemoteConfig.hpp"

#include <algorithm>
#include <vector>

namespace services {

void FakeRemoteConfig::SetValue(std::string key, nlohmann::json value) {
  values_.Set(std::move(key), std::move(value));
}
void FakeRemoteConfig::RemoveValue(std::string_view key) { values_.Remove(key); }
// Replaces the ids too, so SetIds has to come after this.
void FakeRemoteConfig::SetValues(RemoteConfigValues values) { values_ = std::move(values); }
void FakeRemoteConfig::SetIds(std::string assignmentId, std::string environmentId) {
  values_.SetIds(std::move(assignmentId), std::move(environmentId));
}

// A negative afterCalls counts as 0; kept negative, it would miss the immediate path in
// FetchConfigs.
void FakeRemoteConfig::CompleteFetches(ConfigOrigin origin, int afterCalls) {
  script_ = Script{false, {origin, ConfigRequestStatus::Success}, std::max(afterCalls, 0)};
}
void FakeRemoteConfig::FailFetches(ConfigOrigin origin, int afterCalls) {
  script_ = Script{false, {origin, ConfigRequestStatus::Failed}, std::max(afterCalls, 0)};
}
void FakeRemoteConfig::HoldFetches() { script_ = Script{}; }

void FakeRemoteConfig::FetchConfigs(const UserAttributes&, const AppAttributes&) {
  ++fetchCount_;
  if (!script_.held && script_.afterCalls == 0) {
    Complete(script_.response);
    return;
  }
  pending_.push_back({script_, script_.afterCalls});
  status_ = ConfigRequestStatus::Pending;
}

bool FakeRemoteConfig::CompleteNext(ConfigOrigin origin) {
  if (pending_.empty()) return false;
  pending_.pop_front();
  Complete({origin, ConfigRequestStatus::Success});
  return true;
}

bool FakeRemoteConfig::FailNext(ConfigOrigin origin) {
  if (pending_.empty()) return false;
  pending_.pop_front();
  Complete({origin, ConfigRequestStatus::Failed});
  return true;
}

void FakeRemoteConfig::Advance() {
  // Take the due ones out first: a handler may start the next fetch while we complete these.
  std::vector<ConfigResponse> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // With afterCalls 2, the first call leaves callsLeft at 1 and the second brings it to 0, which
    // is due.
    if (!it->script.held && --it->callsLeft <= 0) {
      due.push_back(it->script.response);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& response : due) Complete(response);
}

void FakeRemoteConfig::Complete(ConfigResponse response) {
  // Callers take the finished fetch out first, so pending_ holds only what is still waiting.
  status_ = pending_.empty() ? response.status : ConfigRequestStatus::Pending;
  fetchCompleted.Invoke(response);
}

}  // namespace services
