#pragma once
// The Adjust client as the game meets it: a configuration (app token, environment, log level,
// a log receiver and six callbacks) and start. The desktop client starts a session in its
// outbox and answers through the callbacks: session success once the session is saved,
// session failure (will retry) when it is not, and the attribution of a new install once.
// The fake keeps the configuration so tests can raise the callbacks themselves.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace services {

class AnalyticsOutbox;

enum class AdjustEnvironment { Sandbox, Production };
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

const char* ToString(AdjustEnvironment environment);
const char* ToString(AdjustLogLevel level);

struct AdjustAttribution {
  std::optional<std::string> trackerName, trackerToken, network, campaign, adgroup, creative,
      clickLabel, adid;
};

struct AdjustEventSuccess {
  std::optional<std::string> Message, Timestamp, Adid, EventToken, CallbackId;
  std::optional<nlohmann::json> JsonResponse;
};

struct AdjustEventFailure {
  std::optional<std::string> Message, Timestamp, Adid, EventToken, CallbackId;
  std::optional<nlohmann::json> JsonResponse;
  bool WillRetry = false;
};

struct AdjustSessionSuccess {
  std::optional<std::string> Message, Timestamp, Adid;
  std::optional<nlohmann::json> JsonResponse;
};

struct AdjustSessionFailure {
  std::optional<std::string> Message, Timestamp, Adid;
  std::optional<nlohmann::json> JsonResponse;
  bool WillRetry = false;
};

class AdjustConfig {
 public:
  // The object name callbacks are delivered to unless another is given.
  static constexpr const char* DefaultReceiver = "Adjust";

  AdjustConfig(std::string appToken, AdjustEnvironment environment)
      : appToken(std::move(appToken)), environment(environment) {}

  void setLogLevel(AdjustLogLevel level) { logLevel = level; }
  void setLogDelegate(std::function<void(const std::string&)> d) { logDelegate = std::move(d); }
  void setEventSuccessDelegate(std::function<void(const AdjustEventSuccess&)> d,
                               std::string receiver = DefaultReceiver) {
    eventSuccess = std::move(d);
    receiverName = std::move(receiver);
  }
  void setEventFailureDelegate(std::function<void(const AdjustEventFailure&)> d,
                               std::string receiver = DefaultReceiver) {
    eventFailure = std::move(d);
    receiverName = std::move(receiver);
  }
  void setSessionSuccessDelegate(std::function<void(const AdjustSessionSuccess&)> d,
                                 std::string receiver = DefaultReceiver) {
    sessionSuccess = std::move(d);
    receiverName = std::move(receiver);
  }
  void setSessionFailureDelegate(std::function<void(const AdjustSessionFailure&)> d,
                                 std::string receiver = DefaultReceiver) {
    sessionFailure = std::move(d);
    receiverName = std::move(receiver);
  }
  void setDeferredDeeplinkDelegate(std::function<void(const std::optional<std::string>&)> d,
                                   std::string receiver = DefaultReceiver) {
    deferredDeeplink = std::move(d);
    receiverName = std::move(receiver);
  }
  void setAttributionChangedDelegate(std::function<void(const AdjustAttribution&)> d,
                                     std::string receiver = DefaultReceiver) {
    attributionChanged = std::move(d);
    receiverName = std::move(receiver);
  }

  std::string appToken;
  AdjustEnvironment environment;
  AdjustLogLevel logLevel = AdjustLogLevel::Info;
  std::string receiverName = DefaultReceiver;
  std::function<void(const std::string&)> logDelegate;
  std::function<void(const AdjustEventSuccess&)> eventSuccess;
  std::function<void(const AdjustEventFailure&)> eventFailure;
  std::function<void(const AdjustSessionSuccess&)> sessionSuccess;
  std::function<void(const AdjustSessionFailure&)> sessionFailure;
  std::function<void(const std::optional<std::string>&)> deferredDeeplink;
  std::function<void(const AdjustAttribution&)> attributionChanged;
};

class IAdjustSdk {
 public:
  virtual ~IAdjustSdk() = default;
  virtual void start(const AdjustConfig& config) = 0;
};

class OutboxAdjust final : public IAdjustSdk {
 public:
  static constexpr const char* AttributedKey = "tovu.analytics.adjust.attributed";

  explicit OutboxAdjust(std::shared_ptr<AnalyticsOutbox> outbox);
  void start(const AdjustConfig& config) override;

 private:
  std::shared_ptr<AnalyticsOutbox> outbox_;
};

class FakeAdjust final : public IAdjustSdk {
 public:
  void start(const AdjustConfig& config) override {
    started = std::make_unique<AdjustConfig>(config);
  }
  std::unique_ptr<AdjustConfig> started;  // the configuration of the last start
};

}  // namespace services
