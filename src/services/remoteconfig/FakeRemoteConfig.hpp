#pragma once
// A remote configuration that tests script: set the values the getters answer, then decide
// how fetches complete (at once, after a number of Advance calls, failing, or held until the
// test completes them). Everything runs on the calling thread; fetchCompleted fires inside
// FetchConfigs, Advance, CompleteNext or FailNext.
#include <deque>
#include <nlohmann/json.hpp>  // IWYU pragma: keep (iwyu takes json_fwd.hpp for enough)

#include "services/remoteconfig/ValueBackedRemoteConfig.hpp"

namespace services {

class FakeRemoteConfig final : public ValueBackedRemoteConfig {
 public:
  // The values the getters answer, changed at once.
  void SetValue(std::string key, nlohmann::json value);
  void RemoveValue(std::string_view key);
  void SetValues(RemoteConfigValues values);
  void SetIds(std::string assignmentId, std::string environmentId);

  // Later fetches complete with origin (status Success) inside FetchConfigs, or on the
  // afterCalls-th call of Advance after it.
  void CompleteFetches(ConfigOrigin origin, int afterCalls = 0);
  // The same with status Failed.
  void FailFetches(ConfigOrigin origin = ConfigOrigin::Default, int afterCalls = 0);
  // Later fetches stay pending until CompleteNext or FailNext (how a new fake starts).
  void HoldFetches();

  // Complete the oldest pending fetch now; false when none is pending.
  bool CompleteNext(ConfigOrigin origin);
  bool FailNext(ConfigOrigin origin = ConfigOrigin::Default);
  // One tick (a frame, say) for fetches scripted to complete after a number of calls.
  void Advance();

  int FetchCount() const { return fetchCount_; }
  int PendingCount() const { return static_cast<int>(pending_.size()); }

  void FetchConfigs(const UserAttributes& user, const AppAttributes& app) override;

 private:
  struct Script {
    bool held = true;
    ConfigResponse response;
    int afterCalls = 0;
  };
  struct Pending {
    Script script;
    int callsLeft = 0;
  };

  void Complete(ConfigResponse response);

  Script script_;
  std::deque<Pending> pending_;
  int fetchCount_ = 0;
};

}  // namespace services
