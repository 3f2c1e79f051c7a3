/*
 * Starts an Adjust session without contacting a server itself: start writes one session event to
 * the shared AnalyticsOutbox and answers through the callbacks in the configuration. The result of
 * Record picks the path: a saved event leads to the success callback and then the attribution
 * check, a failed save to the failure callback and an early return. Log lines pass through a level
 * filter first. All callbacks run inside start, on the caller's thread, before it returns.
 */
#include "services/analytics/AdjustSdk.hpp"

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "services/analytics/AnalyticsOutbox.hpp"

namespace services {

namespace {

// Log lines below the configured level are not written.
bool AdjustWrites(const AdjustConfig& config, AdjustLogLevel line) {
  // Compares the enum positions, so with Info configured (2) a Verbose line (0) is held back and
  // an Error line (4) passes. Suppress needs its own test because a line of level Suppress would
  // otherwise equal the limit and pass.
  return config.logDelegate && static_cast<int>(line) >= static_cast<int>(config.logLevel) &&
         config.logLevel != AdjustLogLevel::Suppress;
}

std::string AdjustTimestampNow() {
  // UTC is used because the text ends in a literal Z. With a four-digit year it takes 20
  // characters and the terminator, which fits the 32 bytes.
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

const char* ToString(AdjustEnvironment environment) {
  switch (environment) {
    case AdjustEnvironment::Sandbox:
      return "sandbox";
    case AdjustEnvironment::Production:
      return "production";
  }
  // Reached only by a number cast to the enum without a matching enumerator. The switch has no
  // default, so compilers can warn when a new enumerator is left out.
  throw std::out_of_range("AdjustEnvironment: no value " +
                          std::to_string(static_cast<int>(environment)));
}

const char* ToString(AdjustLogLevel level) {
  switch (level) {
    case AdjustLogLevel::Verbose:
      return "verbose";
    case AdjustLogLevel::Debug:
      return "debug";
    case AdjustLogLevel::Info:
      return "info";
    case AdjustLogLevel::Warn:
      return "warn";
    case AdjustLogLevel::Error:
      return "error";
    case AdjustLogLevel::Assert:
      return "assert";
    case AdjustLogLevel::Suppress:
      return "suppress";
  }
  throw std::out_of_range("AdjustLogLevel: no value " + std::to_string(static_cast<int>(level)));
}

OutboxAdjust::OutboxAdjust(std::shared_ptr<AnalyticsOutbox> outbox) : outbox_(std::move(outbox)) {
  // Tests the member, since the parameter has already been moved from. From here on start can use
  // outbox_ without a null check.
  if (!outbox_) throw std::invalid_argument("OutboxAdjust needs an outbox");
}

void OutboxAdjust::start(const AdjustConfig& config) {
  if (AdjustWrites(config, AdjustLogLevel::Verbose))
    config.logDelegate(std::string("Starting a session in the ") + ToString(config.environment) +
                       " environment");
  // Taken once, so the stored event and the callback carry the same time.
  const std::string timestamp = AdjustTimestampNow();
  const bool saved = outbox_->Record({{"type", "session"},
                                      {"environment", ToString(config.environment)},
                                      {"app_token", config.appToken},
                                      {"created_at", timestamp}});
  // Built locally: success here means the event is in the store, not that a collector has
  // answered.
  nlohmann::json response = {{"environment", ToString(config.environment)}};
  if (saved) {
    if (config.sessionSuccess)
      config.sessionSuccess({.Message = "Session queued",
                             .Timestamp = timestamp,
                             .Adid = std::nullopt,
                             .JsonResponse = response});
  } else {
    if (AdjustWrites(config, AdjustLogLevel::Error))
      config.logDelegate("The session could not be saved; it is tried again next start");
    if (config.sessionFailure)
      config.sessionFailure({.Message = "Session not saved",
                             .Timestamp = timestamp,
                             .Adid = std::nullopt,
                             .JsonResponse = std::nullopt,
                             .WillRetry = true});
    // Leaving here keeps the attribution mark untouched, so a later start can still report the
    // attribution.
    return;
  }
  // A new install is organic: no campaign brought it.
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  // The order of the tests matters: the mark is written before the callback is looked at, and the
  // callback runs only if that write succeeded. A failed write therefore leaves the report for a
  // later start instead of risking it twice.
  if (store && !store->LoadBool(AttributedKey, false) && store->SaveBool(AttributedKey, true) &&
      config.attributionChanged)
    config.attributionChanged({.trackerName = "Organic",
                               .trackerToken = std::nullopt,
                               .network = "Organic",
                               .campaign = std::nullopt,
                               .adgroup = std::nullopt,
                               .creative = std::nullopt,
                               .clickLabel = std::nullopt,
                               .adid = std::nullopt});
}

}  // namespace services
