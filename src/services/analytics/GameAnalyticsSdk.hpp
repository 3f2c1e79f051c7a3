#pragma once
// The GameAnalytics client as the game meets it: started once, then progression events (a
// status, the level as the first progression part, an optional score) and design events (a
// name and an optional value). The desktop client writes every event to its outbox; the fake
// only remembers the calls, for tests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"

namespace services {

class AnalyticsOutbox;

enum class GAProgressionStatus : std::int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// "Undefined", "Start", "Complete", "Fail"; anything else throws std::out_of_range.
const char* ToString(GAProgressionStatus status);

// The client's component: the scene object "GameAnalytics" carries one.
class GameAnalyticsBehaviour : public engine::Component {};

class IGameAnalyticsSdk {
 public:
  virtual ~IGameAnalyticsSdk() = default;
  virtual void Initialize() = 0;
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progress01) = 0;
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progress01,
                                   std::int32_t score) = 0;
  virtual void NewDesignEvent(const std::string& eventName) = 0;
  virtual void NewDesignEvent(const std::string& eventName, float eventValue) = 0;
};

// Events as {"type": "progression", "status": "Fail", "progress": "3", "score": 7} and
// {"type": "design", "event": "x", "value": 1.5}, in the outbox.
class OutboxGameAnalytics final : public IGameAnalyticsSdk {
 public:
  explicit OutboxGameAnalytics(std::shared_ptr<AnalyticsOutbox> outbox);
  void Initialize() override;
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progress01) override;
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progress01,
                           std::int32_t score) override;
  void NewDesignEvent(const std::string& eventName) override;
  void NewDesignEvent(const std::string& eventName, float eventValue) override;
  AnalyticsOutbox& Outbox() { return *outbox_; }

 private:
  std::shared_ptr<AnalyticsOutbox> outbox_;
};

// Every call as one line: "Initialize", "Progression Fail 3 7", "Progression Start 1",
// "Design x", "Design x 1.5".
class FakeGameAnalytics final : public IGameAnalyticsSdk {
 public:
  void Initialize() override { calls.emplace_back("Initialize"); }
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progress01) override;
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progress01,
                           std::int32_t score) override;
  void NewDesignEvent(const std::string& eventName) override;
  void NewDesignEvent(const std::string& eventName, float eventValue) override;

  std::vector<std::string> calls;
};

}  // namespace services
