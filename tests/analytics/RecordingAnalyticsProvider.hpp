/*
 * Keeps one list or counter for each kind of event it subscribes to, so a test can raise events
 * through the hub's static functions and then read what arrived, in order. Constructor and
 * destructor mirror each other: a handler bound to this object going in is removed by an equal
 * one, bound afresh, going out. The hub's events are static and outlive the object, so that
 * removal keeps a later raise from calling into a destroyed provider. OnTrackCustomValueEvent has
 * no subscription here; a test that needs it adds its own handler.
 */
#pragma once
// A provider for tests: subscribes to every hub event when made, writes down what reaches it,
// and unsubscribes when it goes.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/TovuAnalytics.hpp"

namespace testing_support {

class RecordingAnalyticsProvider : public tovu::IAnalyticsProvider {
 public:
  using Hub = tovu::TovuAnalytics;

  // One finished game as a handler receives it, after the hub has filled in what the caller left
  // out: an absent level arrives as "game", an empty one as "".
  struct Finished {
    bool levelComplete;
    float score;
    std::string levelNumber;
    std::optional<tovu::EventProperties> properties;
  };

  RecordingAnalyticsProvider() {
    Hub::OnAppPauseEvent +=
        Hub::AnalyticsEvent<>::Handler::Bind<&RecordingAnalyticsProvider::Pause>(this);
    Hub::OnAppResumeEvent +=
        Hub::AnalyticsEvent<>::Handler::Bind<&RecordingAnalyticsProvider::Resume>(this);
    Hub::OnGameStartedEvent += StartedHandler();
    Hub::OnGameFinishedEvent += FinishedHandler();
    Hub::OnTrackCustomEvent += CustomHandler();
    // The handler type is taken from the event itself, so the bound method must match that event's
    // signature or this does not compile.
    Hub::OnTrackProgressEvent +=
        decltype(Hub::OnTrackProgressEvent)::Handler::Bind<&RecordingAnalyticsProvider::Progress>(
            this);
  }
  ~RecordingAnalyticsProvider() override {
    Hub::OnAppPauseEvent -=
        Hub::AnalyticsEvent<>::Handler::Bind<&RecordingAnalyticsProvider::Pause>(this);
    Hub::OnAppResumeEvent -=
        Hub::AnalyticsEvent<>::Handler::Bind<&RecordingAnalyticsProvider::Resume>(this);
    Hub::OnGameStartedEvent -= StartedHandler();
    Hub::OnGameFinishedEvent -= FinishedHandler();
    Hub::OnTrackCustomEvent -= CustomHandler();
    Hub::OnTrackProgressEvent -=
        decltype(Hub::OnTrackProgressEvent)::Handler::Bind<&RecordingAnalyticsProvider::Progress>(
            this);
  }
  // Handlers are bound to this object's address. A copy would have no subscriptions of its own,
  // yet its destructor would still try to remove some.
  RecordingAnalyticsProvider(const RecordingAnalyticsProvider&) = delete;
  RecordingAnalyticsProvider& operator=(const RecordingAnalyticsProvider&) = delete;

  void Initialize(bool consent) override {
    // Noted before the throw, so a start that fails still counts as a call.
    initializeCalls.push_back(consent);
    if (failInitialize) throw std::runtime_error("provider failed to start");
  }

  decltype(Hub::OnGameStartedEvent)::Handler StartedHandler() {
    return decltype(Hub::OnGameStartedEvent)::Handler::Bind<&RecordingAnalyticsProvider::Started>(
        this);
  }
  decltype(Hub::OnGameFinishedEvent)::Handler FinishedHandler() {
    return decltype(Hub::OnGameFinishedEvent)::Handler::Bind<&RecordingAnalyticsProvider::Finish>(
        this);
  }
  // Makes an equal handler at each call, so a test can add a second subscription or remove one
  // without keeping the first handler.
  decltype(Hub::OnTrackCustomEvent)::Handler CustomHandler() {
    return decltype(Hub::OnTrackCustomEvent)::Handler::Bind<&RecordingAnalyticsProvider::Custom>(
        this);
  }

  std::vector<bool> initializeCalls;
  bool failInitialize = false;
  bool failCustom = false;
  int pauses = 0;
  int resumes = 0;
  std::vector<std::string> started;
  // Runs parallel to started: entry i of both comes from the same call.
  std::vector<std::optional<tovu::EventProperties>> startedProperties;
  std::vector<Finished> finished;
  std::vector<std::string> custom;
  std::vector<tovu::ProgressEvent> progress;

 private:
  void Pause() { ++pauses; }
  void Resume() { ++resumes; }
  void Started(const std::string& level, const std::optional<tovu::EventProperties>& properties) {
    started.push_back(level);
    startedProperties.push_back(properties);
  }
  void Finish(bool complete, float score, const std::string& level,
              const std::optional<tovu::EventProperties>& properties) {
    finished.push_back({complete, score, level, properties});
  }
  void Custom(const std::string& name) {
    // Noted before the throw, so a test can see that the failing handler was in fact reached.
    custom.push_back(name);
    if (failCustom) throw std::runtime_error("custom handler failed");
  }
  void Progress(tovu::ProgressEvent e) { progress.push_back(std::move(e)); }
};

}  // namespace testing_support
