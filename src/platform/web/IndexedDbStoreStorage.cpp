#include "platform/web/IndexedDbStoreStorage.hpp"

#include <emscripten/emscripten.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.hpp"

// ---- the page's side (web/store.js), each call small ------------------------------------------
// (clang-format takes JavaScript for C++ and breaks it: these stay as written.)
// clang-format off

// 1 when this page holds the profile's save, taken before main (or the browser has no locks).
EM_JS(int, vardo_store_locked, (), {
  return typeof VardoStore != "undefined" && VardoStore.locked() ? 1 : 0;
});

// What the page read before main, as JSON the caller frees.
EM_JS(char*, vardo_store_opening, (), {
  var text = typeof VardoStore == "undefined"
      ? JSON.stringify({values: [], notWritable: "the page cannot keep saves",
                        detail: "the page's store script is missing"})
      : VardoStore.opening();
  return allocateUTF8(text);
});

// Starts one transaction with the changes (JSON); empty when started, else why not (freed by
// the caller).
EM_JS(char*, vardo_store_write, (const char* changes), {
  return allocateUTF8(VardoStore.write(UTF8ToString(changes)));
});

// How the transactions that ended since the last call went, as JSON; null when none ended.
EM_JS(char*, vardo_store_finished, (), {
  var text = VardoStore.finished();
  return text ? allocateUTF8(text) : 0;
});

EM_JS(int, vardo_store_keep_good_copy, (), {
  return VardoStore.keepGoodCopy() ? 1 : 0;
});

// clang-format on

namespace web {

namespace {

using engine::Log;
using engine::platform::StoreChange;
using engine::platform::StoredValue;
using StoreJson = nlohmann::json;

// Takes a string the page made with allocateUTF8.
std::string TakeStoreText(char* text) {
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

std::string StoreTextField(const StoreJson& j, const char* name, std::string fallback = {}) {
  auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// One value as the page read it: [key, type, form, value], form "n" (a whole number, written
// out in decimal so no digit is lost), "t" (a text) or "o" (anything else).
bool ReadStoreRow(const StoreJson& row, std::pair<std::string, StoredValue>& out) {
  if (!row.is_array() || row.size() != 4 || !row[0].is_string() || !row[1].is_string() ||
      !row[2].is_string())
    return false;
  out.first = row[0].get<std::string>();
  StoredValue& value = out.second;
  value.type = row[1].get<std::string>();
  const std::string form = row[2].get<std::string>();
  value.form = StoredValue::Form::Other;
  if (form == "t" && row[3].is_string()) {
    value.form = StoredValue::Form::Text;
    value.text = row[3].get<std::string>();
  } else if (form == "n" && row[3].is_string()) {
    const std::string digits = row[3].get<std::string>();
    const char* end = digits.data() + digits.size();
    auto [at, error] = std::from_chars(digits.data(), end, value.number);
    if (error == std::errc() && at == end) value.form = StoredValue::Form::Number;
  }
  return true;
}

StoreJson StoreChangeJson(const StoreChange& change) {
  if (!change.value) return StoreJson::array({change.key});
  const StoredValue& value = *change.value;
  switch (value.form) {
    case StoredValue::Form::Number:
      return StoreJson::array({change.key, value.type, "n", std::to_string(value.number)});
    case StoredValue::Form::Text:
      return StoreJson::array({change.key, value.type, "t", value.text});
    case StoredValue::Form::Other:
      break;
  }
  return StoreJson::array({change.key, value.type, "o", nullptr});
}

// The game's texts are UTF-8; one that is not is written with U+FFFD in place of the bad bytes
// rather than dropped.
std::string StoreJsonText(const StoreJson& j) {
  return j.dump(-1, ' ', false, StoreJson::error_handler_t::replace);
}

class IndexedDbStoreStorage final : public engine::platform::StoreStorage {
 public:
  // The page took the lock before main (web/store.js): a second tab of the profile has not.
  bool Lock() override { return vardo_store_locked() != 0; }

  engine::platform::StoreOpening Open() override;

  engine::platform::StoreWriteResult Write(const std::vector<StoreChange>& changes) override {
    StoreJson all = StoreJson::array();
    for (const StoreChange& change : changes) all.push_back(StoreChangeJson(change));
    const std::string refused = TakeStoreText(vardo_store_write(StoreJsonText(all).c_str()));
    engine::platform::StoreWriteResult result;
    if (refused.empty()) {
      // Started: kept as far as the game can wait for; how it ends comes in later.
      result.kept = true;
      result.pending = true;
      return result;
    }
    result.problem = "the browser refused to keep the save";
    result.detail = refused;
    return result;
  }

  engine::platform::StoreFinishedWrites TakeFinishedWrites() override {
    engine::platform::StoreFinishedWrites out;
    char* text = vardo_store_finished();
    if (!text) return out;
    const StoreJson j = StoreJson::parse(TakeStoreText(text), nullptr, false);
    if (!j.is_object()) return out;
    if (auto failed = j.find("failed"); failed != j.end() && failed->is_array())
      for (const StoreJson& key : *failed)
        if (key.is_string()) out.failedKeys.push_back(key.get<std::string>());
    out.problem = StoreTextField(j, "problem");
    out.detail = StoreTextField(j, "detail");
    out.keptSince = j.value("keptSince", false);
    return out;
  }

  // A page cannot wait: every write is committed as soon as it is made, with the strict
  // durability where the browser has it, so a transaction that completed is already on the
  // disk and there is nothing left to push.
  void Flush() override {}

  // One transaction copies the values into the profile's good copies (two, turned round), read
  // back when the values themselves do not read at the next start.
  bool KeepLastGoodCopy() override { return vardo_store_keep_good_copy() != 0; }

  std::string Name() const override { return "vardo-siege (IndexedDB)"; }
};

engine::platform::StoreOpening IndexedDbStoreStorage::Open() {
  engine::platform::StoreOpening opening;
  const std::string text = TakeStoreText(vardo_store_opening());
  const StoreJson j = StoreJson::parse(text, nullptr, false);
  const std::string name = "Key/value store \"" + Name() + "\"";
  if (!j.is_object()) {
    opening.notWritable = "the browser does not let this page keep saves";
    Log::Error(name + ": what the page read cannot be understood; values are kept in memory " +
               "for this run only");
    return opening;
  }
  std::size_t unreadable = 0;
  if (auto values = j.find("values"); values != j.end() && values->is_array()) {
    for (const StoreJson& row : *values) {
      std::pair<std::string, StoredValue> value;
      if (ReadStoreRow(row, value))
        opening.values.push_back(std::move(value));
      else
        ++unreadable;
    }
  }
  if (unreadable > 0)
    Log::Error(name + ": " + std::to_string(unreadable) +
               " entries were not a key with a value and are left alone");
  if (auto damaged = j.find("damaged"); damaged != j.end() && damaged->is_array())
    for (const StoreJson& what : *damaged)
      if (what.is_string()) Log::Error(name + ": " + what.get<std::string>());
  opening.notWritable = StoreTextField(j, "notWritable");
  const std::string detail = StoreTextField(j, "detail");
  if (!opening.notWritable.empty())
    Log::Error(name + " cannot be used (" + (detail.empty() ? opening.notWritable : detail) +
               "); values are kept in memory for this run only");
  if (auto recovery = j.find("recovery"); recovery != j.end() && recovery->is_object()) {
    using Kind = engine::platform::StoreRecovery::Kind;
    engine::platform::StoreRecovery r;
    const std::string kind = StoreTextField(*recovery, "kind");
    r.kind = kind == "restored"    ? Kind::Restored
             : kind == "recovered" ? Kind::Recovered
                                   : Kind::Lost;
    const double ms = recovery->value("time", 0.0);
    r.copyTime = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double, std::milli>(ms)));
    opening.recovery = r;
    Log::Error(name + " did not read (" + detail + "); " +
               (r.kind == Kind::Restored ? "started again from its last good copy"
                                         : "there was no good copy: the game starts again"));
  }
  Log::Info(name + ": " + std::to_string(opening.values.size()) +
            " values read before the first frame");
  return opening;
}

}  // namespace

std::unique_ptr<engine::platform::StoreStorage> MakeIndexedDbStoreStorage(
    const std::filesystem::path&) {
  return std::make_unique<IndexedDbStoreStorage>();
}

}  // namespace web
