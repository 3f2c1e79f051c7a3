#include "platform/web/WebServices.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "platform/web/BrowserKeyedHash.hpp"

// ---- the page's JavaScript, each call small ----------------------------------------------------
// (clang-format takes JavaScript for C++ and breaks it: these stay as written.)
// clang-format off

// The zone's offset from UTC in seconds at a UTC moment (milliseconds since 1970), for the
// browser's own zone (an empty name) or a named one; NaN when the browser does not know the name.
EM_JS(double, vardo_zone_offset, (const char* zone, double utcMs), {
  var name = UTF8ToString(zone);
  var date = new Date(utcMs);
  if (!name) return -date.getTimezoneOffset() * 60;
  try {
    var parts = new Intl.DateTimeFormat("en-US", {
      timeZone: name, hourCycle: "h23", year: "numeric", month: "numeric", day: "numeric",
      hour: "numeric", minute: "numeric", second: "numeric"}).formatToParts(date);
    var v = {};
    parts.forEach(function (p) { v[p.type] = parseInt(p.value, 10); });
    var local = Date.UTC(v.year, v.month - 1, v.day, v.hour, v.minute, v.second);
    return Math.round((local - Math.floor(utcMs / 1000) * 1000) / 1000);
  } catch (e) {
    return NaN;
  }
});

// The browser's zone ("Europe/Moscow"), as a string the caller frees.
EM_JS(char*, vardo_zone_name, (), {
  var name = "";
  try { name = Intl.DateTimeFormat().resolvedOptions().timeZone || ""; } catch (e) {}
  return allocateUTF8(name);
});

EM_JS(int, vardo_open_url, (const char* url), {
  var w = window.open(UTF8ToString(url), "_blank", "noopener");
  return w == null ? 0 : 1;
});

// The browser lets a page vibrate only once the player has touched it.
// The page's own message over the canvas (web/shell.js), where the desktop opens a window.
EM_JS(int, vardo_show_message, (const char* title, const char* text), {
  if (typeof VardoShell === 'undefined') return 0;
  VardoShell.stop(UTF8ToString(text), UTF8ToString(title));
  return 1;
});

EM_JS(int, vardo_can_vibrate, (), {
  if (typeof navigator.vibrate != "function") return 0;
  return !navigator.userActivation || navigator.userActivation.hasBeenActive ? 1 : 0;
});

EM_JS(int, vardo_vibrate, (int ms), {
  try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});

// The page's way of showing a notification, made once: a desktop browser's `new Notification`,
// else (a phone's browser, which refuses that) through the service worker's registration. Both
// only once the player has allowed them; false when nothing could be handed to the browser.
EM_JS(void, vardo_notifications_install, (), {
  var shown = {};
  Module.vardoShowNotification = function (title, body, handle) {
    if (typeof Notification == "undefined" || Notification.permission != "granted") return false;
    var options = {body: body, icon: "icons/icon-192.png", tag: "vardo-" + handle};
    try {
      shown[handle] = new Notification(title, options);
      return true;
    } catch (e) {}
    if (!navigator.serviceWorker) return false;
    navigator.serviceWorker.getRegistration().then(function (r) {
      if (r) return r.showNotification(title, options);
    }).catch(function () {});
    return true;
  };
  Module.vardoCloseNotification = function (handle) {
    if (shown[handle]) { shown[handle].close(); delete shown[handle]; return; }
    if (!navigator.serviceWorker) return;
    navigator.serviceWorker.getRegistration().then(function (r) {
      if (r) return r.getNotifications({tag: "vardo-" + handle});
    }).then(function (list) {
      (list || []).forEach(function (n) { n.close(); });
    }).catch(function () {});
  };
});

// Shows a notification now; 1 when it was handed to the browser. Never asks: asking is
// vardo_ask_notification_permission's, at a moment the game chooses.
EM_JS(int, vardo_notify, (const char* title, const char* body, int handle), {
  return Module.vardoShowNotification(UTF8ToString(title), UTF8ToString(body), handle) ? 1 : 0;
});

EM_JS(void, vardo_close_notification, (int handle), {
  Module.vardoCloseNotification(handle);
});

// The browser's prompt, once a visit and only while the player's touch is fresh (browsers ignore
// or hold back a prompt that no gesture led to); nothing when allowed or refused already.
EM_JS(void, vardo_ask_notification_permission, (), {
  if (typeof Notification == "undefined" || Notification.permission != "default") return;
  if (Module.vardoAskedNotifications) return;
  if (navigator.userActivation && !navigator.userActivation.isActive) return;
  Module.vardoAskedNotifications = true;
  try {
    Notification.requestPermission().then(function (answer) {
      console.info("Notifications: the player answered '" + answer + "'");
    });
  } catch (e) {}
});

// The notifications to come (JSON: [{title, body, in, daily}]), each on a timer of the page's:
// a hidden tab gets no animation frames, so the game's own check stands still there, while the
// page's timers still run. Shown only while the tab is hidden: in front, the game decides.
EM_JS(void, vardo_keep_notifications, (const char* json), {
  var timers = (Module.vardoNotificationTimers = Module.vardoNotificationTimers || []);
  timers.forEach(clearTimeout);
  timers.length = 0;
  JSON.parse(UTF8ToString(json)).forEach(function (n) {
    var arm = function (ms) {
      timers.push(setTimeout(function () {
        if (document.hidden) Module.vardoShowNotification(n.title, n.body, "later");
        if (n.daily) arm(86400000);
      }, ms));
    };
    arm(Math.min(n.in, 2147483647));
  });
});

// Browsers start the page's sound suspended until the player touches it.
EM_JS(void, vardo_resume_audio_on_touch, (), {
  var resume = function () {
    if (typeof AL != "undefined" && AL.currentCtx && AL.currentCtx.audioCtx &&
        AL.currentCtx.audioCtx.state == "suspended")
      AL.currentCtx.audioCtx.resume();
  };
  ["touchend", "mouseup", "keydown"].forEach(function (type) {
    document.addEventListener(type, resume, {capture: true});
  });
});

// clang-format on

namespace web {

namespace {

// ---- sound: the engine's mixer fills OpenAL buffers queued on one streaming source ------------

class OpenAlStream final : public engine::AudioStream {
 public:
  static constexpr int kBufferFrames = 1024;
  static constexpr int kBuffers = 4;  // ~93 ms queued at 44.1 kHz

  static std::unique_ptr<OpenAlStream> Open(engine::AudioFormat wanted,
                                            engine::AudioOutput::Pull pull, std::string& error) {
    auto stream = std::unique_ptr<OpenAlStream>(new OpenAlStream);
    stream->format_ = {wanted.frequency > 0 ? wanted.frequency : 44100, 2};
    stream->pull_ = std::move(pull);
    stream->device_ = alcOpenDevice(nullptr);
    if (!stream->device_) {
      error = "OpenAL: no sound device";
      return nullptr;
    }
    stream->context_ = alcCreateContext(stream->device_, nullptr);
    if (!stream->context_ || !alcMakeContextCurrent(stream->context_)) {
      error = "OpenAL: no context";
      return nullptr;
    }
    alGenSources(1, &stream->source_);
    alGenBuffers(kBuffers, stream->buffers_.data());
    for (ALuint buffer : stream->buffers_) stream->Fill(buffer);
    alSourceQueueBuffers(stream->source_, kBuffers, stream->buffers_.data());
    alSourcePlay(stream->source_);
    vardo_resume_audio_on_touch();
    // The page's timer tops the queue up between frames, as a device's thread would.
    stream->timer_ = emscripten_set_interval(&OpenAlStream::OnTimer, 20, stream.get());
    return stream;
  }

  ~OpenAlStream() override {
    if (timer_) emscripten_clear_interval(timer_);
    if (source_) {
      alSourceStop(source_);
      alDeleteSources(1, &source_);
      alDeleteBuffers(kBuffers, buffers_.data());
    }
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
  }

  std::string DriverName() const override { return "Web Audio (OpenAL)"; }
  engine::AudioFormat Format() const override { return format_; }

 private:
  OpenAlStream() = default;

  static void OnTimer(void* self) { static_cast<OpenAlStream*>(self)->TopUp(); }

  void TopUp() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      Fill(buffer);
      alSourceQueueBuffers(source_, 1, &buffer);
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) alSourcePlay(source_);  // ran dry while the page was busy
  }

  void Fill(ALuint buffer) {
    floats_.assign(static_cast<std::size_t>(kBufferFrames) * 2, 0.0f);
    if (pull_) pull_(floats_);
    samples_.resize(floats_.size());
    for (std::size_t i = 0; i < floats_.size(); ++i)
      samples_[i] = static_cast<std::int16_t>(std::clamp(floats_[i], -1.0f, 1.0f) * 32767.0f);
    alBufferData(buffer, AL_FORMAT_STEREO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(std::int16_t)), format_.frequency);
  }

  engine::AudioFormat format_;
  engine::AudioOutput::Pull pull_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  ALuint source_ = 0;
  std::array<ALuint, kBuffers> buffers_{};
  std::vector<float> floats_;
  std::vector<std::int16_t> samples_;
  long timer_ = 0;
};

class OpenAlOutput final : public engine::AudioOutput {
 public:
  std::unique_ptr<engine::AudioStream> Open(engine::AudioFormat wanted, Pull pull,
                                            std::string& error) override {
    return OpenAlStream::Open(wanted, std::move(pull), error);
  }
};

// ---- the calendar: the browser's clock and zones ----------------------------------------------

class BrowserCalendarClock final : public engine::CalendarClock {
 public:
  std::chrono::system_clock::time_point UtcNow() override {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double, std::milli>(emscripten_date_now())));
  }

  bool UseZone(std::string_view name, std::string& problem) override {
    const std::string wanted(name);
    if (!wanted.empty() && wanted != "UTC" && std::isnan(vardo_zone_offset(wanted.c_str(), 0))) {
      problem = "the browser knows no time zone \"" + wanted + "\"";
      return false;
    }
    zone_ = wanted;
    return true;
  }

  std::string ZoneName() override {
    if (!zone_.empty()) return zone_;
    char* name = vardo_zone_name();
    std::string result = name ? name : "";
    std::free(name);
    return result.empty() ? "UTC" : result;
  }

  std::chrono::seconds OffsetAt(std::chrono::sys_seconds utc) override {
    if (zone_ == "UTC") return {};
    const double offset = vardo_zone_offset(
        zone_.c_str(), static_cast<double>(utc.time_since_epoch().count()) * 1000);
    return std::chrono::seconds(std::isnan(offset) ? 0 : static_cast<long long>(offset));
  }

  // A local reading is some UTC moment minus one of the offsets around it: those that hold are
  // the answer (two after the clocks went back, none in the gap they jumped over).
  engine::LocalOffsets OffsetsAt(std::chrono::local_seconds local) override {
    using std::chrono::seconds;
    const std::chrono::sys_seconds asUtc{local.time_since_epoch()};
    const seconds before = OffsetAt(asUtc - std::chrono::hours(30));
    const seconds after = OffsetAt(asUtc + std::chrono::hours(30));
    auto holds = [&](seconds offset) { return OffsetAt(asUtc - offset) == offset; };
    engine::LocalOffsets out;
    const bool beforeHolds = holds(before), afterHolds = before != after && holds(after);
    if (beforeHolds && afterHolds) {
      out.kind = engine::LocalOffsets::Kind::Ambiguous;
      out.earlier = before;
      out.later = after;
    } else if (beforeHolds || afterHolds) {
      out.earlier = beforeHolds ? before : after;
      return out;
    } else {
      out.kind = engine::LocalOffsets::Kind::Skipped;
      out.earlier = before;
      out.later = after;
    }
    // The change lies between the two readings' UTC moments: halve down to the second.
    std::chrono::sys_seconds low = asUtc - std::chrono::hours(30),
                             high = asUtc + std::chrono::hours(30);
    while (high - low > seconds(1)) {
      const auto middle = low + (high - low) / 2;
      (OffsetAt(middle) == before ? low : high) = middle;
    }
    out.change = high;
    return out;
  }

 private:
  std::string zone_;  // empty: the browser's own
};

// ---- links, folders, vibration, notifications -------------------------------------------------

class BrowserShell final : public engine::SystemShell {
 public:
  bool OpenUrl(const std::string& url, std::string& problem) override {
    if (vardo_open_url(url.c_str())) return true;
    problem = "the browser blocked the new tab";
    return false;
  }
  // The page's own file system (it lasts for the visit).
  std::optional<std::filesystem::path> PreferencesFolder(std::string_view organisation,
                                                         std::string_view application) override {
    return std::filesystem::path("/home/web_user") / organisation / application;
  }
  std::filesystem::path BaseFolder() override { return "/"; }
  bool ShowMessage(const std::string& title, const std::string& text,
                   std::string& problem) override {
    if (vardo_show_message(title.c_str(), text.c_str())) return true;
    problem = "the page has no message panel";
    return false;
  }
};

// The phone itself buzzes where the desktop rumbles a controller; there is none to buzz until
// the player has touched the page.
class VibrationRumble final : public engine::ControllerRumble {
 public:
  bool FindDevice(std::string&) override { return vardo_can_vibrate() != 0; }
  bool HasDevice() override { return vardo_can_vibrate() != 0; }
  bool Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds,
              std::string& problem) override {
    if (low == 0 && high == 0) return true;
    if (vardo_vibrate(static_cast<int>(std::min<std::uint32_t>(milliseconds, 5000)))) return true;
    problem = "the browser refused to vibrate";
    return false;
  }
  void Close() override {}
};

class BrowserNotifications final : public engine::NotificationCenter {
 public:
  BrowserNotifications() { vardo_notifications_install(); }
  int Show(const engine::Notification& notification) override {
    const int handle = next_++;
    if (vardo_notify(notification.title.c_str(), notification.body.c_str(), handle)) {
      engine::Log::Info("Notification " + engine::NotificationForLog(notification) +
                        " handed to the browser");
      return handle;
    }
    engine::LogNotificationNotShown(notification);
    return 0;
  }
  void Close(int handle) override {
    if (handle != 0) vardo_close_notification(handle);
  }
  void AskPermission() override { vardo_ask_notification_permission(); }
  // A page cannot wake itself once closed: that would take a push server.
  bool ShowsAfterClose() const override { return false; }
  void KeepForLater(const std::vector<engine::TimedNotification>& later) override {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& t : later)
      list.push_back({{"title", engine::NotificationTextCut(t.notification.title,
                                                            engine::kNotificationTitleBytes)},
                      {"body", engine::NotificationTextCut(t.notification.body,
                                                           engine::kNotificationBodyBytes)},
                      {"in", t.in.count()},
                      {"daily", t.daily}});
    vardo_keep_notifications(
        list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  }

 private:
  int next_ = 1;
};

// ---- HTTP through the browser's fetch: never blocks, answers on the main thread --------------

class FetchHttpClient final : public engine::HttpClient {
 public:
  bool Accepts(std::string_view origin) override {
    return origin.starts_with("http://") || origin.starts_with("https://");
  }

  // A page cannot wait for the network.
  engine::HttpResponse Send(const engine::HttpRequest&) override {
    return {engine::HttpResponse::Failure::NoAnswer,
            0,
            {},
            "a page cannot wait for an answer; the request goes through SendAsync"};
  }

  void SendAsync(const engine::HttpRequest& request,
                 std::function<void(engine::HttpResponse)> done) override {
    // What the browser reads while the request is out, kept until it has finished.
    auto* out = new InFlight{request.origin + request.target,
                             {},
                             {},
                             request.body,
                             request.maxBodyBytes,
                             std::move(done)};
    for (const auto& [name, value] : request.headers) {
      out->headerText.push_back(name);
      out->headerText.push_back(value);
    }
    if (!request.contentType.empty()) {
      out->headerText.emplace_back("Content-Type");
      out->headerText.push_back(request.contentType);
    }
    for (const std::string& text : out->headerText) out->headers.push_back(text.c_str());
    out->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod,
                request.method == engine::HttpRequest::Method::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = out->headers.data();
    if (!out->body.empty()) {
      attr.requestData = out->body.data();
      attr.requestDataSize = out->body.size();
    }
    const auto wait = request.deadline.count() > 0 ? request.deadline
                                                   : request.connectTimeout + request.readTimeout;
    attr.timeoutMSecs = static_cast<unsigned long>(wait.count());
    attr.userData = out;
    attr.onsuccess = &FetchHttpClient::Finished;
    attr.onerror = &FetchHttpClient::Finished;
    emscripten_fetch(&attr, out->url.c_str());
  }

 private:
  struct InFlight {
    std::string url;
    std::vector<std::string> headerText;
    std::vector<const char*> headers;
    std::string body;
    std::size_t maxBodyBytes;
    std::function<void(engine::HttpResponse)> done;
  };

  static void Finished(emscripten_fetch_t* fetch) {
    std::unique_ptr<InFlight> out(static_cast<InFlight*>(fetch->userData));
    engine::HttpResponse response;
    response.status = fetch->status;
    using Failure = engine::HttpResponse::Failure;
    if (fetch->status == 0) {
      // The browser tells a page no more than that: no server, refused by CORS, or timed out.
      response.failure = Failure::NoAnswer;
      response.error = fetch->statusText[0] ? fetch->statusText : "Connection";
    } else if (out->maxBodyBytes > 0 && fetch->numBytes > out->maxBodyBytes) {
      response.failure = Failure::TooLarge;
    } else if (fetch->status >= 200 && fetch->status < 300 && fetch->data) {
      response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    if (out->done) out->done(std::move(response));
  }
};

// The page's one thread is the page's own: no job runs beside it.
class NoThreads final : public engine::BackgroundWork {
 public:
  bool HasThreads() const override { return false; }
  std::unique_ptr<Job> Start(std::function<void()>) override { return nullptr; }
};

}  // namespace

void AddServices(engine::Platform& p) {
  p.background = std::make_shared<NoThreads>();
  p.http = std::make_shared<FetchHttpClient>();
  p.audio = std::make_shared<OpenAlOutput>();
  p.calendar = std::make_shared<BrowserCalendarClock>();
  p.shell = std::make_shared<BrowserShell>();
  p.rumble = std::make_shared<VibrationRumble>();
  p.notifications = std::make_shared<BrowserNotifications>();
  // Not WebCrypto: it answers only asynchronously, and the key's callers want the digest at once.
  p.hash = std::make_shared<BrowserKeyedHash>();
}

}  // namespace web
