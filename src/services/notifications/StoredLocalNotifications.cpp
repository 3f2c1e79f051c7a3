#include "services/notifications/StoredLocalNotifications.hpp"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/JsonText.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"

namespace services {

namespace {

using engine::WallClock;
using std::chrono::duration_cast;
using std::chrono::microseconds;
using namespace std::chrono_literals;

// The start of the year 2200 in microseconds since 1970: later stored times are damaged data
// (and the clock's nanoseconds end in 2262).
constexpr long long kLastNotificationMicros = 7258118400LL * 1000000LL;
// Request ids count up from 1; a stored count past this is damaged data.
constexpr long long kMostNotificationIds = 1LL << 62;

// The extra values become arrays of two, such as ["level","3"] or ["sound",true]. An object would
// lose repeated keys, and their order is part of the content.
nlohmann::ordered_json NotificationContentJson(const LocalNotificationContent& c) {
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  for (const auto& [key, value] : c.userInfoTexts) texts.push_back({key, value});
  nlohmann::ordered_json flags = nlohmann::ordered_json::array();
  for (const auto& [key, value] : c.userInfoFlags) flags.push_back({key, value});
  return {{"title", c.title},        {"subtitle", c.subtitle}, {"body", c.body},
          {"texts", texts},          {"flags", flags},         {"smallIcon", c.smallIcon},
          {"largeIcon", c.largeIcon}};
}

std::string StoredNotificationText(const nlohmann::json& j, const char* field);

LocalNotificationContent NotificationContentFrom(const nlohmann::json& j) {
  LocalNotificationContent c;
  if (!j.is_object()) throw std::out_of_range("content: expected an object");
  c.title = StoredNotificationText(j, "title");
  c.subtitle = StoredNotificationText(j, "subtitle");
  c.body = StoredNotificationText(j, "body");
  for (const auto& pair : j.at("texts")) {
    if (!pair.is_array() || pair.size() != 2) throw std::out_of_range("texts: expected pairs");
    c.userInfoTexts.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
  }
  for (const auto& pair : j.at("flags")) {
    if (!pair.is_array() || pair.size() != 2) throw std::out_of_range("flags: expected pairs");
    c.userInfoFlags.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<bool>());
  }
  c.smallIcon = StoredNotificationText(j, "smallIcon");
  c.largeIcon = StoredNotificationText(j, "largeIcon");
  return c;
}

// A whole number of the stored list (a fraction or a float out of range is damage, not a time).
long long StoredNotificationInteger(const nlohmann::json& j, const char* field) {
  const nlohmann::json& value = j.at(field);
  if (!value.is_number_integer())
    throw std::out_of_range(std::string(field) + " is no whole number");
  // Without this test a value such as 2^63 would turn negative in the conversion below. Negative
  // numbers pass here and are left to the caller's own range check.
  if (value.is_number_unsigned() && value.get<unsigned long long>() > kMostNotificationIds)
    throw std::out_of_range(std::string(field) + " is too large");
  return value.get<long long>();
}

// The stored text with every byte that is not UTF-8 marked as \u0000, so that one damaged
// text spoils only the request that holds it (the parser refuses the whole list otherwise).
std::string StoredNotificationTextMarked(std::string_view text) {
  std::string marked;
  marked.reserve(text.size());
  bool escaped = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = engine::Utf8CharLength(text, i);
    if (length == 0) {
      marked += escaped ? "u0000" : "\\u0000";
      escaped = false;
      ++i;
      continue;
    }
    const char c = text[i];
    escaped = !escaped && c == '\\';
    marked.append(text, i, length);
    i += length;
  }
  return marked;
}

// A text of a stored request: a string, and no control character (where a damaged byte was
// marked, too).
std::string StoredNotificationText(const nlohmann::json& j, const char* field) {
  const nlohmann::json& value = j.at(field);
  if (!value.is_string()) throw std::out_of_range(std::string(field) + " is no text");
  const auto& text = value.get_ref<const std::string&>();
  for (char c : text)
    if (c == '\0') throw std::out_of_range(std::string(field) + " is not UTF-8 text");
  return text;
}

PendingNotificationRequest StoredNotificationFrom(const nlohmann::json& entry) {
  PendingNotificationRequest r;
  if (!entry.is_object()) throw std::out_of_range("expected an object");
  r.id = StoredNotificationText(entry, "id");
  const long long fireAt = StoredNotificationInteger(entry, "fireAt");
  if (fireAt < 0 || fireAt > kLastNotificationMicros)
    throw std::out_of_range("fireAt " + std::to_string(fireAt) +
                            " is no time of the years 1970 to 2199");
  r.fireAt =
      WallClock::TimePoint(duration_cast<WallClock::TimePoint::duration>(microseconds(fireAt)));
  if (!entry.at("repeatsDaily").is_boolean()) throw std::out_of_range("repeatsDaily is no flag");
  r.repeatsDaily = entry.at("repeatsDaily").get<bool>();
  r.content = NotificationContentFrom(entry.at("content"));
  return r;
}

}  // namespace

StoredLocalNotifications::StoredLocalNotifications(
    std::shared_ptr<INotificationPresenter> presenter, std::shared_ptr<ISessionReminders> session,
    std::function<bool()> inFront)
    : presenter_(presenter ? std::move(presenter)
                           : std::make_shared<LoggingNotificationPresenter>()),
      session_(std::move(session)),
      inFront_(inFront ? std::move(inFront)
                       : std::function<bool()>(&engine::Application::IsFocused)) {}

std::string StoredLocalNotifications::WriteStoredText(
    const std::vector<PendingNotificationRequest>& requests, long long nextId) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& r : requests)
    list.push_back({{"id", r.id},
                    {"fireAt", duration_cast<microseconds>(r.fireAt.time_since_epoch()).count()},
                    {"repeatsDaily", r.repeatsDaily},
                    {"content", NotificationContentJson(r.content)}});
  // Text the game was handed that is not UTF-8 is written replaced, never thrown over.
  return nlohmann::ordered_json{{"nextId", nextId}, {"requests", list}}.dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool StoredLocalNotifications::ReadStoredText(std::string_view text,
                                              std::vector<PendingNotificationRequest>& out,
                                              long long& nextId, std::string& problem,
                                              std::vector<std::string>* dropped) {
  std::optional<nlohmann::json> parsed =
      engine::json::ParseText(StoredNotificationTextMarked(text), problem);
  if (!parsed) return false;
  const nlohmann::json& j = *parsed;
  long long next = 1;
  try {
    if (!j.is_object()) throw std::out_of_range("expected an object");
    if (!j.at("requests").is_array()) throw std::out_of_range("requests: expected an array");
    next = StoredNotificationInteger(j, "nextId");
  } catch (const nlohmann::json::exception& e) {
    problem = e.what();
    return false;
  } catch (const std::out_of_range& e) {
    problem = e.what();
    return false;
  }
  // One damaged request is dropped on its own; the others stay pending.
  std::vector<PendingNotificationRequest> read;
  const nlohmann::json& requests = j.at("requests");
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const nlohmann::json& entry = requests[i];
    try {
      read.push_back(StoredNotificationFrom(entry));
    } catch (const std::exception& e) {
      if (!dropped) continue;
      const auto id = entry.is_object() ? entry.find("id") : entry.end();
      const std::string name =
          entry.is_object() && id != entry.end() && id->is_string() &&
                  id->get_ref<const std::string&>().find('\0') == std::string::npos
              ? "\"" + engine::NotificationTextCut(id->get<std::string>(), 40) + "\""
              : "[" + std::to_string(i) + "]";
      dropped->push_back("request " + name + ": " + e.what());
    }
  }
  long long highest = 0;
  for (const auto& r : read) {
    // Ids the game hands out are numbers; the next one must not meet a kept one again.
    char* end = nullptr;
    const long long number = std::strtoll(r.id.c_str(), &end, 10);
    if (end && *end == '\0' && number > highest && number < kMostNotificationIds) highest = number;
  }
  nextId = std::clamp(std::max(next, highest + 1), 1LL, kMostNotificationIds);
  out = std::move(read);
  return true;
}

void StoredLocalNotifications::Open() {
  loaded_ = true;
  requests_.clear();
  nextId_ = 1;
  auto* store = engine::Engine::CurrentStore();
  if (store && store->HasKey(StoreKey)) {
    const std::string text = store->LoadString(StoreKey, "");
    std::string problem;
    std::vector<std::string> dropped;
    if (ReadStoredText(text, requests_, nextId_, problem, &dropped)) {
      for (const auto& what : dropped)
        engine::Log::Error("Local notifications: a stored request (key \"" + std::string(StoreKey) +
                           "\") is dropped: " + what + "; the others stay pending");
      if (!dropped.empty()) Save();
    } else {
      engine::Log::Error("Local notifications: the stored requests (key \"" +
                         std::string(StoreKey) + "\") do not read: " + problem +
                         "; none is pending");
      requests_.clear();
    }
  }
  // What fell due while the game was not running is not shown late.
  const WallClock::TimePoint now = WallClock::Now();
  bool changed = false;
  std::erase_if(requests_, [&](PendingNotificationRequest& r) {
    if (r.fireAt > now) return false;
    changed = true;
    if (!r.repeatsDaily) return true;
    const auto behind = now - r.fireAt;
    r.fireAt += (duration_cast<std::chrono::hours>(behind) / 24h + 1) * 24h;
    return false;
  });
  if (changed) Save();
  NoteEarliest();
  // The game runs again: it shows its reminders itself.
  if (session_) {
    const std::string unavailable = session_->Unavailable();
    if (unavailable.empty())
      session_->TakeBack();
    else
      engine::Log::Warning("Local notifications: " + unavailable +
                           "; reminders show only while the game runs, not after it is closed");
  }
}

void StoredLocalNotifications::HandOver() {
  EnsureLoaded();
  if (!session_ || requests_.empty() || !session_->Unavailable().empty()) return;
  if (session_->HandOver(requests_))
    engine::Log::Info("Local notifications: " + std::to_string(requests_.size()) +
                      " reminders handed to the desktop session");
}

void StoredLocalNotifications::EnsureLoaded() {
  if (!loaded_) Open();
}

// With no current store this does nothing, and the requests live in memory only.
void StoredLocalNotifications::Save() {
  if (auto* store = engine::Engine::CurrentStore())
    store->SaveString(StoreKey, WriteStoredText(requests_, nextId_));
}

void StoredLocalNotifications::NoteEarliest() {
  earliest_ = WallClock::TimePoint::max();
  for (const auto& r : requests_) earliest_ = std::min(earliest_, r.fireAt);
  presenter_->KeepForLater(requests_);
}

// nextId_ is not set back, so an id handed out earlier cannot come to name a newer request.
void StoredLocalNotifications::CancelAllScheduledNotifications() {
  EnsureLoaded();
  requests_.clear();
  Save();
  NoteEarliest();
}

std::string StoredLocalNotifications::ScheduleNotification(std::chrono::seconds delay,
                                                           const LocalNotificationContent& content,
                                                           bool repeatsDaily) {
  EnsureLoaded();
  PendingNotificationRequest r;
  // The raised count is saved together with the request: the first one gets "1" and 2 is stored as
  // the next.
  r.id = std::to_string(nextId_++);
  r.content = content;
  // A delay of zero or less makes the request due at the next Update.
  r.fireAt = WallClock::Now() + delay;
  r.repeatsDaily = repeatsDaily;
  requests_.push_back(r);
  Save();
  NoteEarliest();
  return r.id;
}

void StoredLocalNotifications::GetPendingNotifications(const PendingCallback& callback) {
  EnsureLoaded();
  // Passes the live list, not a copy; a callback that schedules or cancels has to copy what it
  // still needs first.
  if (callback) callback(requests_);
}

void StoredLocalNotifications::CancelNotification(const std::string& id) {
  EnsureLoaded();
  const auto before = requests_.size();
  std::erase_if(requests_, [&id](const auto& r) { return r.id == id; });
  // An unknown id changes nothing, so nothing is written.
  if (requests_.size() == before) return;
  Save();
  NoteEarliest();
}

void StoredLocalNotifications::Update() {
  if (!loaded_ || requests_.empty()) return;
  const WallClock::TimePoint now = WallClock::Now();
  if (now < earliest_) return;
  std::vector<LocalNotificationContent> due;
  std::erase_if(requests_, [&](PendingNotificationRequest& r) {
    if (r.fireAt > now) return false;
    due.push_back(r.content);
    if (!r.repeatsDaily) return true;
    while (r.fireAt <= now) r.fireAt += 24h;
    return false;
  });
  Save();
  NoteEarliest();
  // A reminder is for a player who is away; one who is playing is not interrupted.
  if (inFront_()) {
    for (const auto& content : due)
      engine::Log::Info("Local notifications: " + NotificationForLog(content) +
                        " is not shown, the game is in front");
    return;
  }
  for (const auto& content : due) presenter_->Show(content);
}

}  // namespace services
