#include "game/buffs/VSMyBuff.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "core/TovuLog.hpp"
#include "engine/JsonFields.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Waits.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSBuffUI.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/ZRGameManager.hpp"

namespace vs {

engine::Ref<VSMyBuff> VSMyBuff::Instance;
std::function<GameplayState()> VSMyBuff::gameplayStateSource;

namespace {

constexpr std::string_view kTag = "VSMyBuff";

void HookReset() {
  engine::Engine::AddResetHook([] {
    VSMyBuff::Instance = nullptr;
    VSMyBuff::gameplayStateSource = nullptr;
  });
}

// Buffs only wear off while a level is being played.
bool InGame() {
  const GameplayState state = VSMyBuff::gameplayStateSource ? VSMyBuff::gameplayStateSource()
                                                            : ZRGameManager::CurrentState();
  return state == GameplayState::Game;
}

// "[-][d.]hh:mm:ss" with the fraction of a second when there is one.
std::string SpanText(std::chrono::system_clock::duration span) {
  using namespace std::chrono;
  bool negative = span < span.zero();
  auto micros = duration_cast<microseconds>(negative ? -span : span).count();
  long long totalSeconds = micros / 1000000;
  long long fraction = micros % 1000000;
  long long days = totalSeconds / 86400;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%s%02lld:%02lld:%02lld", negative ? "-" : "",
                days ? (std::to_string(days) + ".").c_str() : "", (totalSeconds / 3600) % 24,
                (totalSeconds / 60) % 60, totalSeconds % 60);
  std::string out = buf;
  if (fraction) {
    std::snprintf(buf, sizeof buf, ".%06lld", fraction);
    out += buf;
  }
  return out;
}

}  // namespace

void from_json(const nlohmann::json& j, VSMyBuff::DataBuff& d) {
  engine::json::Optional(j, "ID", d.ID);
  engine::json::Optional(j, "TimeOfReceipt", d.TimeOfReceipt);
}

void from_json(const nlohmann::json& j, VSMyBuff::SaveData& s) {
  engine::json::Optional(j, "buffSave", s.buffSave);
}

std::string_view ToString(VSMyBuff::TypeBuff t) {
  switch (t) {
    case VSMyBuff::TypeBuff::SpeedFire:
      return "SpeedFire";
    case VSMyBuff::TypeBuff::BustDamage:
      return "BustDamage";
    case VSMyBuff::TypeBuff::TimeDilation:
      return "TimeDilation";
    case VSMyBuff::TypeBuff::StarKiller:
      return "StarKiller";
  }
  throw std::out_of_range("TypeBuff " + std::to_string(static_cast<int>(t)));
}

std::string_view ToString(VSMyBuff::TypeUseBuff t) {
  switch (t) {
    case VSMyBuff::TypeUseBuff::Active:
      return "Active";
    case VSMyBuff::TypeUseBuff::Passive:
      return "Passive";
  }
  throw std::out_of_range("TypeUseBuff " + std::to_string(static_cast<int>(t)));
}

// ---- lifecycle ------------------------------------------------------------------------------

void VSMyBuff::Awake() {
  HookReset();
  if (!Instance) {
    Instance = this;
  } else if (Instance.Get() != this) {
    engine::Log::Info("Instance already exists, destroying object!");
    engine::Destroy(*this);
  }
}

void VSMyBuff::Start() {
  if (Instance.Get() != this || Destroying()) return;
  RestorePassiveBuffs();
  countDown_ = StartRoutine(CountDown());
}

void VSMyBuff::OnEnable() {
  // A deactivated host stops its routines; the count-down belongs to the whole life.
  if (Started() && Instance.Get() == this && !countDown_.IsRunning())
    countDown_ = StartRoutine(CountDown());
}

void VSMyBuff::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

engine::Routine VSMyBuff::CountDown() {
  for (;;) {
    if (InGame()) {
      // A snapshot: an entry that runs out leaves the list without making the next one skip
      // its second.
      auto snapshot = buff;
      for (auto& entry : snapshot) entry->Run();
    }
    co_await engine::wait::Seconds(1);
  }
}

// ---- sums -------------------------------------------------------------------------------------

float VSMyBuff::Sum(TypeBuff kind) const {
  float total = 0;
  for (const auto& entry : buff)
    if (entry->TypeBuff == kind) total += entry->MultiplierValue;
  return total;
}

// ---- granting and removing ---------------------------------------------------------------------

VSBuff* VSMyBuff::pasBuffFromId(int id) const {
  VSBuff* found = nullptr;
  for (VSBuff* b : pasBuff)
    if (b && b->ID == id) found = b;
  return found;
}

bool VSMyBuff::isBuff(const VSBuff& b) const { return myBuff(b) != nullptr; }

VSBuff* VSMyBuff::myBuff(const VSBuff& b) const {
  for (const auto& entry : buff)
    if (entry->TypeBuff == b.TypeBuff) return entry.get();
  return nullptr;
}

void VSMyBuff::AddBuff(const VSBuff& b) {
  if (isBuff(b)) {
    // Same kind again: the entry in force keeps its own values and cell; its span grows to
    // twice the old span plus the new life, and it is full again.
    if (VSBuff* entry = myBuff(b)) entry->SetMaxTime(entry->maxTime() + b.lifeTime);
    return;
  }
  auto copy = std::make_shared<VSBuff>(b);
  copy->Init();
  buff.push_back(copy);
  CreateCell(copy);
  engine::Log::Info("Add buff " + copy->name);
}

void VSMyBuff::AddPassBuff(const VSBuff& b) {
  AddBuff(b);
  Save();
}

void VSMyBuff::RemoveBuff(VSBuff& b) {
  // The entry may be freed by the erase; keep what is needed afterwards.
  const std::string name = b.name;
  const bool passive = b.TypeUseBuff == TypeUseBuff::Passive;
  std::shared_ptr<VSBuff> removed;
  auto it = std::find_if(buff.begin(), buff.end(), [&](const auto& e) { return e.get() == &b; });
  if (it != buff.end()) {
    removed = std::move(*it);
    buff.erase(it);
  }
  if (passive) Save();
  engine::Log::Info("Remove buff " + name);
}

void VSMyBuff::CreateCell(const std::shared_ptr<VSBuff>& b) {
  if (!b) return;
  engine::SceneObject* container =
      (b->TypeUseBuff == TypeUseBuff::Passive ? ContentPassBuff : contentBuff).Get();
  engine::Transform* parent = container ? &container->GetTransform() : nullptr;
  engine::SceneObject* cell = engine::Engine::Get().Instantiate(cellBuffTemplate, parent);
  if (!cell) {
    tovu::TovuLog::LogError(kTag, "no buff cell made for " + b->name + ": template \"" +
                                      cellBuffTemplate.name + "\" is missing");
    return;
  }
  createdCell.emplace_back(cell);
  if (auto* ui = cell->GetComponentInChildren<VSBuffUI>(true))
    ui->Init(b);
  else
    tovu::TovuLog::LogError(
        kTag, "buff cell template \"" + cellBuffTemplate.name + "\" carries no VSBuffUI");
}

void VSMyBuff::Clear() {
  for (auto& cell : createdCell)
    if (cell) engine::Destroy(*cell);
  createdCell.clear();
  buff.clear();
}

// ---- the store
// ------------------------------------------------------------------------------------

std::string VSMyBuff::SaveText() const {
  const std::string stamp = FormatLocalTime(std::chrono::system_clock::now());
  nlohmann::ordered_json saved = nlohmann::ordered_json::array();
  for (const auto& entry : buff) {
    if (entry->TypeUseBuff != TypeUseBuff::Passive) continue;
    nlohmann::ordered_json item;
    item["ID"] = entry->ID;
    item["TimeOfReceipt"] = stamp;
    saved.push_back(std::move(item));
  }
  nlohmann::ordered_json root;
  root["buffSave"] = std::move(saved);
  return root.dump();
}

void VSMyBuff::Save() const {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  if (!store) {
    tovu::TovuLog::LogError(kTag, "no store: passive buffs not saved under \"DataBuff\"");
    return;
  }
  store->SaveString(StoreKey, SaveText());
}

void VSMyBuff::RestorePassiveBuffs() {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  std::string text =
      store && store->HasKey(StoreKey) ? store->LoadString(StoreKey, "") : std::string();
  engine::Log::Info(text);
  if (text.size() < 2) return;

  SaveData data;
  try {
    engine::json::Read(nlohmann::json::parse(text), data);
  } catch (const std::exception& e) {
    // A damaged or foreign text restores nothing; it is replaced at the next save.
    tovu::TovuLog::LogError(kTag, "stored \"DataBuff\" could not be read (" +
                                      std::string(e.what()) + "); no passive buff restored");
    return;
  }

  const auto now = std::chrono::system_clock::now();
  for (const DataBuff& entry : data.buffSave) {
    VSBuff* passive = pasBuffFromId(entry.ID);
    if (!passive) continue;
    std::chrono::system_clock::time_point receipt;
    if (!ParseLocalTime(entry.TimeOfReceipt, receipt)) {
      tovu::TovuLog::LogError(kTag, "stored \"DataBuff\" entry ID " + std::to_string(entry.ID) +
                                        " has TimeOfReceipt \"" + entry.TimeOfReceipt +
                                        "\", which is no date; entry skipped");
      continue;
    }
    const auto span = now - receipt;
    const long long wholeSeconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    const float remaining = static_cast<float>(PassiveLifeSeconds - wholeSeconds);
    if (remaining <= 0) continue;  // expired: it drops out of the store at the next save
    passive->SetLifeTime(remaining);
    engine::Log::Info(SpanText(span));
    AddBuff(*passive);
  }
}

// ---- local time as text
// -----------------------------------------------------------------------------

std::string VSMyBuff::FormatLocalTime(std::chrono::system_clock::time_point t) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

bool VSMyBuff::ParseLocalTime(std::string_view text, std::chrono::system_clock::time_point& out) {
  // "YYYY-MM-DD HH:MM:SS" with an optional fraction of a second.
  std::size_t pos = 0;
  auto number = [&](std::size_t digits, int& value) {
    if (pos + digits > text.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
      char c = text[pos + i];
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + (c - '0');
    }
    pos += digits;
    return true;
  };
  auto literal = [&](char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!number(4, year) || !literal('-') || !number(2, month) || !literal('-') || !number(2, day))
    return false;
  if (!(literal(' ') || literal('T'))) return false;
  if (!number(2, hour) || !literal(':') || !number(2, minute) || !literal(':') ||
      !number(2, second))
    return false;
  double fraction = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    double scale = 0.1;
    std::size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      fraction += (text[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == start) return false;
  }
  if (pos != text.size()) return false;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return false;

  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;  // whatever daylight saving said on that day
  std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1)) return false;
  out = std::chrono::system_clock::from_time_t(seconds) +
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(fraction));
  return true;
}

}  // namespace vs
