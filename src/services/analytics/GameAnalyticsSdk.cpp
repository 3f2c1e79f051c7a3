/*
 * Turns progression and design calls into JSON events for the outbox, or into text lines for
 * tests. The outbox client adds a "type" and passes the object to Record, which numbers and saves
 * it; the fake appends one line per call to its list and stores nothing. Both take status names
 * from ToString, so an unknown status throws from either before anything is recorded.
 */
#include "services/analytics/GameAnalyticsSdk.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "services/analytics/AnalyticsOutbox.hpp"

namespace services {

namespace {

std::string FakeValueText(float value) {
  // JSON number text is shorter than that of std::to_string: 1.5 gives "1.5", not "1.500000", and
  // 2 gives "2.0". The float is widened to double first, so 0.1f shows extra digits; NaN and
  // infinity give "null".
  nlohmann::json number = value;
  return number.dump();
}

}  // namespace

const char* ToString(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Undefined:
      return "Undefined";
    case GAProgressionStatus::Start:
      return "Start";
    case GAProgressionStatus::Complete:
      return "Complete";
    case GAProgressionStatus::Fail:
      return "Fail";
  }
  // Only a number cast to the enum gets here; Undefined is a regular value with its own name.
  throw std::out_of_range("GAProgressionStatus: no value " +
                          std::to_string(static_cast<std::int32_t>(status)));
}

OutboxGameAnalytics::OutboxGameAnalytics(std::shared_ptr<AnalyticsOutbox> outbox)
    : outbox_(std::move(outbox)) {
  if (!outbox_) throw std::invalid_argument("OutboxGameAnalytics needs an outbox");
}

// Nothing to prepare: the outbox is usable from construction, so events are accepted before this
// call too.
void OutboxGameAnalytics::Initialize() {}

void OutboxGameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                              const std::string& progress01) {
  // The result of Record is ignored, so a caller does not learn of a lost event; the outbox logs
  // it.
  outbox_->Record(
      {{"type", "progression"}, {"status", ToString(status)}, {"progress", progress01}});
}

void OutboxGameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                              const std::string& progress01, std::int32_t score) {
  // The score has its own key, so a score of 0 stays distinct from the overload that writes none.
  outbox_->Record({{"type", "progression"},
                   {"status", ToString(status)},
                   {"progress", progress01},
                   {"score", score}});
}

void OutboxGameAnalytics::NewDesignEvent(const std::string& eventName) {
  outbox_->Record({{"type", "design"}, {"event", eventName}});
}

void OutboxGameAnalytics::NewDesignEvent(const std::string& eventName, float eventValue) {
  // The value is stored as a JSON number, not as text; one that is not finite is written as null.
  outbox_->Record({{"type", "design"}, {"event", eventName}, {"value", eventValue}});
}

void FakeGameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                            const std::string& progress01) {
  calls.push_back(std::string("Progression ") + ToString(status) + " " + progress01);
}

void FakeGameAnalytics::NewProgressionEvent(GAProgressionStatus status,
                                            const std::string& progress01, std::int32_t score) {
  // The score comes last, so a failed level 3 with score 7 reads "Progression Fail 3 7".
  calls.push_back(std::string("Progression ") + ToString(status) + " " + progress01 + " " +
                  std::to_string(score));
}

void FakeGameAnalytics::NewDesignEvent(const std::string& eventName) {
  calls.push_back("Design " + eventName);
}

void FakeGameAnalytics::NewDesignEvent(const std::string& eventName, float eventValue) {
  // Tests must expect the JSON form of the value, so 2 is recorded as "2.0".
  calls.push_back("Design " + eventName + " " + FakeValueText(eventValue));
}

}  // namespace services
