#include "engine/platform/CurrentPlatform.hpp"

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/Log.hpp"

namespace engine {

std::size_t Utf8CharLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned lead = byte(at);
  if (at >= text.size()) return 0;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

std::string NotificationTextCut(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  constexpr std::string_view ellipsis = "\u2026";
  const std::size_t room = maxBytes > ellipsis.size() ? maxBytes - ellipsis.size() : 0;
  std::size_t end = 0;
  while (end < room) {
    const std::size_t length = std::max<std::size_t>(Utf8CharLength(text, end), 1);
    if (end + length > room) break;
    end += length;
  }
  return std::string(text.substr(0, end)) + std::string(ellipsis);
}

std::string NotificationForLog(const Notification& notification) {
  const std::string cut =
      NotificationTextCut(notification.title + ": " + notification.body, kNotificationLogBytes);
  std::string shown;
  shown.reserve(cut.size() + 2);
  shown += '"';
  for (std::size_t i = 0; i < cut.size();) {
    const std::size_t length = Utf8CharLength(cut, i);
    const auto c = static_cast<unsigned char>(cut[i]);
    if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7f))) {
      shown += '?';
      ++i;
    } else {
      shown.append(cut, i, length);
      i += length;
    }
  }
  shown += '"';
  return shown;
}

void LogNotificationNotShown(const Notification& notification) {
  Log::Info("Notification " + NotificationForLog(notification) +
            " is due; no notification service runs here, nothing is shown");
}

namespace platform {
namespace {

class NoAudioOutput final : public AudioOutput {
 public:
  std::unique_ptr<AudioStream> Open(AudioFormat, Pull, std::string& error) override {
    error = "no sound output on this platform";
    return nullptr;
  }
};

class NoHttpClient final : public HttpClient {
 public:
  bool Accepts(std::string_view) override { return false; }
  HttpResponse Send(const HttpRequest&) override {
    return {HttpResponse::Failure::NoAnswer, 0, {}, "no HTTP on this platform"};
  }
};

class NoNotificationCenter final : public NotificationCenter {
 public:
  int Show(const Notification& notification) override {
    LogNotificationNotShown(notification);
    return 0;
  }
  void Close(int) override {}
};

// The system clock, and UTC for the local zone.
class UtcCalendarClock final : public CalendarClock {
 public:
  std::chrono::system_clock::time_point UtcNow() override {
    return std::chrono::system_clock::now();
  }
  bool UseZone(std::string_view name, std::string& problem) override {
    if (name.empty() || name == "UTC") return true;
    problem = "no time zones but UTC on this platform";
    return false;
  }
  std::string ZoneName() override { return "UTC"; }
  std::chrono::seconds OffsetAt(std::chrono::sys_seconds) override { return {}; }
  LocalOffsets OffsetsAt(std::chrono::local_seconds) override { return {}; }
};

class NoKeyedHash final : public KeyedHash {
 public:
  Sha256Digest HmacSha256(std::string_view, std::string_view) override {
    throw std::runtime_error("HMAC-SHA-256: no cryptography library on this platform");
  }
};

class NoSystemShell final : public SystemShell {
 public:
  bool OpenUrl(const std::string&, std::string& problem) override {
    problem = "no browser on this platform";
    return false;
  }
  std::optional<std::filesystem::path> PreferencesFolder(std::string_view,
                                                         std::string_view) override {
    Log::Warning("Data folder: no per-user folder on this platform");
    return std::nullopt;
  }
  std::filesystem::path BaseFolder() override { return {}; }
  bool ShowMessage(const std::string&, const std::string&, std::string& problem) override {
    problem = "no message windows on this platform";
    return false;
  }
};

class NoControllerRumble final : public ControllerRumble {
 public:
  bool FindDevice(std::string&) override { return false; }
  bool HasDevice() override { return false; }
  bool Rumble(std::uint16_t, std::uint16_t, std::uint32_t, std::string& problem) override {
    problem = "no controller";
    return false;
  }
  void Close() override {}
};

// The machine's threads, one for each job.
class ThreadPerJob final : public BackgroundWork {
 public:
  bool HasThreads() const override { return true; }
  std::unique_ptr<Job> Start(std::function<void()> job) override {
    return std::make_unique<ThreadJob>(std::move(job));
  }

 private:
  class ThreadJob final : public Job {
   public:
    explicit ThreadJob(std::function<void()> job) : thread_(std::move(job)) {}
    ~ThreadJob() override { thread_.join(); }
    ThreadJob(const ThreadJob&) = delete;
    ThreadJob& operator=(const ThreadJob&) = delete;

   private:
    std::thread thread_;
  };
};

struct InstalledPlatform {
  Platform platform;
  bool installed = false;
};

InstalledPlatform& TheInstalled() {
  static InstalledPlatform installed;
  return installed;
}

// The member when the platform has it, else the stand-in of its kind.
template <class Null, class Interface>
Interface& OrNull(const std::shared_ptr<Interface>& member) {
  static Null null;
  return member ? *member : null;
}

}  // namespace

void Use(Platform platform) {
  TheInstalled().platform = std::move(platform);
  TheInstalled().installed = true;
}
const Platform& Current() { return TheInstalled().platform; }
bool Installed() { return TheInstalled().installed; }

AudioOutput& Audio() { return OrNull<NoAudioOutput>(TheInstalled().platform.audio); }
HttpClient& Http() { return OrNull<NoHttpClient>(TheInstalled().platform.http); }
NotificationCenter& Notifications() {
  return OrNull<NoNotificationCenter>(TheInstalled().platform.notifications);
}
CalendarClock& Calendar() { return OrNull<UtcCalendarClock>(TheInstalled().platform.calendar); }
KeyedHash& Hash() { return OrNull<NoKeyedHash>(TheInstalled().platform.hash); }
SystemShell& Shell() { return OrNull<NoSystemShell>(TheInstalled().platform.shell); }
ControllerRumble& Rumble() { return OrNull<NoControllerRumble>(TheInstalled().platform.rumble); }
BackgroundWork& Background() { return OrNull<ThreadPerJob>(TheInstalled().platform.background); }

}  // namespace platform
}  // namespace engine
