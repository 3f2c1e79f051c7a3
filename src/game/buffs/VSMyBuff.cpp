#include "game/buffs/VSMyBuff.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/TovuLog.hpp"
#include "engine/EnumNames.hpp"
#include "engine/JsonFields.hpp"
#include "engine/JsonText.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Waits.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSBuffUI.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "util/TovuTime.hpp"

// The names of the enumerations this file names.
template <>
struct engine::EnumNames<vs::VSMyBuff::TypeBuff> {
  static constexpr std::string_view type = "TypeBuff";
  static constexpr engine::EnumName<vs::VSMyBuff::TypeBuff> entries[] = {
      {vs::VSMyBuff::TypeBuff::SpeedFire, "SpeedFire"},
      {vs::VSMyBuff::TypeBuff::BustDamage, "BustDamage"},
      {vs::VSMyBuff::TypeBuff::TimeDilation, "TimeDilation"},
      {vs::VSMyBuff::TypeBuff::StarKiller, "StarKiller"},
  };
};

template <>
struct engine::EnumNames<vs::VSMyBuff::TypeUseBuff> {
  static constexpr std::string_view type = "TypeUseBuff";
  static constexpr engine::EnumName<vs::VSMyBuff::TypeUseBuff> entries[] = {
      {vs::VSMyBuff::TypeUseBuff::Active, "Active"},
      {vs::VSMyBuff::TypeUseBuff::Passive, "Passive"},
  };
};

namespace vs {

namespace {

constexpr std::string_view kMyBuffTag = "VSMyBuff";

// Buffs only wear off while a level is being played.
bool InGame() {
  const GameplayState state = VSMyBuff::gameplayStateSource ? VSMyBuff::gameplayStateSource()
                                                            : ZRGameManager::CurrentState();
  return state == GameplayState::Game;
}

// "[-][d.]hh:mm:ss" with the fraction of a second when there is one.
std::string SpanText(std::chrono::microseconds span) {
  const bool negative = span < span.zero();
  // The sign is taken off first because the remainders below would otherwise be negative. A span
  // of 90061.5 seconds reads "1.01:01:01.500000".
  const long long micros = negative ? -span.count() : span.count();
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

// Stored text quoted in an error line, cut short (on a character boundary) when it is long.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kMost = 40;
  if (text.size() <= kMost) return "\"" + std::string(text) + "\"";
  // UTF-8 continuation bytes look like 10xxxxxx; stepping back until the cut no longer falls on
  // one keeps a multi-byte character from being split.
  std::size_t cut = kMost;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "...\"";
}

}  // namespace

std::string_view ToString(VSMyBuff::TypeBuff t) { return engine::NameOf(t); }

std::string_view ToString(VSMyBuff::TypeUseBuff t) { return engine::NameOf(t); }

// ---- lifecycle ------------------------------------------------------------------------------

void VSMyBuff::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance.Get() != this) {
    engine::Log::Info("Instance already exists, destroying object!");
    engine::Destroy(*this);
  }
}

void VSMyBuff::Start() {
  // A duplicate turned away in Awake must not go on, or it would restore the passive buffs and
  // count down beside the live instance.
  if (Instance.Get() != this || Destroying()) return;
  RestorePassiveBuffs();
  countDown_ = StartRoutine(CountDown());
}

// Started() leaves the first launch to Start, and IsRunning() prevents a second routine, which
// would take two seconds off each buff per second.
void VSMyBuff::OnEnable() {
  // A deactivated host stops its routines; the count-down belongs to the whole life.
  if (Started() && Instance.Get() == this && !countDown_.IsRunning())
    countDown_ = StartRoutine(CountDown());
}

void VSMyBuff::OnDestroy() {
  // A duplicate being destroyed must leave the live instance registered.
  if (Instance.Get() == this) Instance = nullptr;
}

engine::Routine VSMyBuff::CountDown() {
  for (;;) {
    if (InGame()) {
      // A snapshot: an entry that runs out leaves the list without making the next one skip
      // its second.
      auto snapshot = buff;
      // The snapshot's shared pointers also keep an entry alive while its own Run is removing it
      // from the list.
      for (auto& entry : snapshot) entry->Run();
    }
    // Waits outside the state check, so the loop yields even when no level is played; inside it,
    // the loop would spin forever.
    co_await engine::wait::Seconds(1);
  }
}

// ---- sums -------------------------------------------------------------------------------------

float VSMyBuff::Sum(TypeBuff kind) const {
  // Extending an entry does not change its MultiplierValue: with 5 in force, granting 3 of the
  // same kind still sums to 5.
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

// Matches on kind alone; ID, strength and TypeUseBuff are not compared.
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
  // Init grows the span of the copy, so the granted template's own _maxTime stays as authored.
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
  // Holds the entry until the function returns, so b stays valid through the save and the log
  // line.
  std::shared_ptr<VSBuff> removed;
  // Compares addresses, so another buff with equal values is not taken for this one. Without a
  // match the list stays as it is, but the save and the log line still happen.
  auto it = std::find_if(buff.begin(), buff.end(), [&](const auto& e) { return e.get() == &b; });
  if (it != buff.end()) {
    removed = std::move(*it);
    buff.erase(it);
  }
  // Saved after the erase, so the removed buff is no longer in the stored text.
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
    tovu::TovuLog::LogError(kMyBuffTag, "no buff cell made for " + b->name + ": template \"" +
                                            cellBuffTemplate.name + "\" is missing");
    // The buff stays in force and counts down; it only has no cell.
    return;
  }
  // Recorded before the VSBuffUI lookup, so Clear can destroy the cell even when the template
  // carries none.
  createdCell.emplace_back(cell);
  if (auto* ui = cell->GetComponentInChildren<VSBuffUI>(true))
    ui->Init(b);
  else
    tovu::TovuLog::LogError(
        kMyBuffTag, "buff cell template \"" + cellBuffTemplate.name + "\" carries no VSBuffUI");
}

// Buffs are dropped here without RemoveBuff, so nothing is saved and the store keeps its passive
// entries.
void VSMyBuff::Clear() {
  for (auto& cell : createdCell)
    if (cell) engine::Destroy(*cell);
  createdCell.clear();
  buff.clear();
}

// ---- the store
// ------------------------------------------------------------------------------------

std::string VSMyBuff::SaveText() const {
  SaveData data;
  // One stamp serves all entries, so each save renews the stored day of every passive buff in
  // force, not just the one that caused it.
  const std::string stamp = FormatLocalTime(tovu::TovuTime::Now());
  for (const auto& entry : buff)
    if (entry->TypeUseBuff == TypeUseBuff::Passive) data.buffSave.push_back({entry->ID, stamp});
  return WriteSaveText(data);
}

std::string VSMyBuff::WriteSaveText(const SaveData& data) {
  // Plain nlohmann json sorts its keys; the ordered kind keeps them as inserted. An empty list
  // still writes {"buffSave":[]}.
  nlohmann::ordered_json saved = nlohmann::ordered_json::array();
  for (const DataBuff& entry : data.buffSave) {
    nlohmann::ordered_json item;
    item["ID"] = entry.ID;
    item["TimeOfReceipt"] = entry.TimeOfReceipt;
    saved.push_back(std::move(item));
  }
  nlohmann::ordered_json root;
  root["buffSave"] = std::move(saved);
  // A stamp that is not UTF-8 cannot come from our own stamping; replace rather than throw.
  return root.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<VSMyBuff::SaveData> VSMyBuff::ReadSaveText(std::string_view text) {
  using engine::json::FieldError;
  SaveData data;
  nlohmann::json entries;
  try {
    std::string problem;
    const std::optional<nlohmann::json> parsed = engine::json::ParseText(text, problem);
    if (!parsed) throw std::runtime_error(problem);
    const nlohmann::json& root = *parsed;
    if (engine::json::Optional(root, "buffSave", entries) && !entries.is_array())
      throw FieldError("buffSave",
                       "expected array, got " + std::string(engine::json::KindName(entries)));
  } catch (const std::exception& e) {
    // A damaged or foreign text restores nothing; it is replaced at the next save.
    tovu::TovuLog::LogError(kMyBuffTag, "stored \"DataBuff\" could not be read (" +
                                            std::string(e.what()) + "); no passive buff restored");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    DataBuff entry;
    try {
      engine::json::Required(entries[i], "ID", entry.ID);
      engine::json::Required(entries[i], "TimeOfReceipt", entry.TimeOfReceipt);
      LocalTime receipt;
      if (!ParseLocalTime(entry.TimeOfReceipt, receipt))
        throw FieldError("TimeOfReceipt", Quoted(entry.TimeOfReceipt) + " is no date from " +
                                              std::to_string(FirstStampYear) + " to " +
                                              std::to_string(LastStampYear));
    } catch (const FieldError& e) {
      // One bad entry costs only itself: the other passive buffs are still restored.
      tovu::TovuLog::LogError(
          kMyBuffTag, "stored \"DataBuff\": " +
                          std::string(e.Within("buffSave[" + std::to_string(i) + "]").what()) +
                          "; entry dropped");
      continue;
    }
    data.buffSave.push_back(std::move(entry));
  }
  return data;
}

long long VSMyBuff::PassiveLifeLeft(LocalTime receipt, LocalTime now) {
  // Past this test the difference is positive, so the division below rounds down.
  if (receipt >= now) return PassiveLifeSeconds;
  long long micros = 0;
  // Only a span far longer than a day can overflow: long expired.
  if (__builtin_sub_overflow(now.time_since_epoch().count(), receipt.time_since_epoch().count(),
                             &micros))
    return 0;
  const long long whole = micros / 1000000;  // whole seconds, truncated
  // A stamp 3600.9 seconds old counts as 3600 and leaves 82800; from 86400 on the result is 0.
  return whole >= PassiveLifeSeconds ? 0 : PassiveLifeSeconds - whole;
}

void VSMyBuff::Save() const {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  if (!store) {
    tovu::TovuLog::LogError(kMyBuffTag, "no store: passive buffs not saved under \"DataBuff\"");
    return;
  }
  // The new text replaces the stored list as a whole, which is how expired and dropped entries
  // disappear.
  store->SaveString(StoreKey, SaveText());
}

void VSMyBuff::RestorePassiveBuffs() {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  // Without a store or a saved key the text is empty, which the overload below takes as nothing to
  // restore.
  std::string text =
      store && store->HasKey(StoreKey) ? store->LoadString(StoreKey, "") : std::string();
  engine::Log::Info(text);
  RestorePassiveBuffs(text);
}

void VSMyBuff::RestorePassiveBuffs(std::string_view text) {
  // Even "{}" takes two characters, so anything shorter counts as nothing stored and a first run
  // logs no error.
  if (text.size() < 2) return;

  const std::optional<SaveData> data = ReadSaveText(text);
  if (!data) return;

  // Read once, so all entries are measured against the same moment.
  const auto now = std::chrono::floor<std::chrono::microseconds>(tovu::TovuTime::Now());
  std::vector<TypeBuff> restored;
  for (const DataBuff& entry : data->buffSave) {
    VSBuff* passive = pasBuffFromId(entry.ID);
    // An ID that no template carries is passed over without an error line.
    if (!passive) continue;
    LocalTime receipt;
    if (!ParseLocalTime(entry.TimeOfReceipt, receipt)) continue;  // reported by ReadSaveText
    const long long left = PassiveLifeLeft(receipt, now);
    if (left <= 0) continue;  // expired: it drops out of the store at the next save
    // Our saves keep one entry per kind; a second one would stack past a day of life.
    if (std::find(restored.begin(), restored.end(), passive->TypeBuff) != restored.end()) {
      tovu::TovuLog::LogError(
          kMyBuffTag, "stored \"DataBuff\": a second " + std::string(ToString(passive->TypeBuff)) +
                          " entry (ID " + std::to_string(entry.ID) + "); entry dropped");
      continue;
    }
    restored.push_back(passive->TypeBuff);
    // Writes the remaining life into the template, from which AddBuff copies it: 82800 left with a
    // _maxTime of 0 starts at 82800 of 82800. left is above 0 here, so SetLifeTime removes
    // nothing.
    passive->SetLifeTime(static_cast<float>(left));
    engine::Log::Info(SpanText(now - receipt));
    // Not AddPassBuff: saving here would stamp the entry with the current time and give it a full
    // day again at each start.
    AddBuff(*passive);
  }
}

// ---- local time as text
// -----------------------------------------------------------------------------

std::string VSMyBuff::FormatLocalTime(std::chrono::system_clock::time_point t) {
  // Cut to microseconds, the precision of LocalTime.
  return tovu::TovuTime::FormatLocalTime(std::chrono::floor<std::chrono::microseconds>(t));
}

bool VSMyBuff::ParseLocalTime(std::string_view text, LocalTime& out) {
  return tovu::TovuTime::TryParseLocalTime(text, out, FirstStampYear, LastStampYear);
}

}  // namespace vs
