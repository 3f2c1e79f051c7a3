#include "engine/KeyValueStore.hpp"

#include <climits>
#include <exception>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Log.hpp"
#include "engine/platform/CurrentPlatform.hpp"

namespace engine {
namespace fs = std::filesystem;
using platform::StoredValue;

namespace {

// How often the saves that were not kept are tried again without a new save to carry them.
constexpr auto kRetryEvery = std::chrono::seconds(1);

std::string QuotedName(const fs::path& path) {
  std::string quoted = "\"";  // appended: GCC 12 warns falsely (-Wrestrict) on "\"" + string
  quoted += path.string();
  quoted += '"';
  return quoted;
}

std::string JoinedKeys(const std::vector<std::string>& keys) {
  std::string text;
  for (const auto& key : keys) {
    if (!text.empty()) text += ", ";
    text += '"';
    text += key;
    text += '"';
  }
  return text;
}

StoredValue Number(std::string_view type, std::int64_t number) {
  return {std::string(type), StoredValue::Form::Number, number, {}};
}

std::string_view FormName(StoredValue::Form form) {
  switch (form) {
    case StoredValue::Form::Number:
      return "a whole number";
    case StoredValue::Form::Text:
      return "a text";
    case StoredValue::Form::Other:
      break;
  }
  return "neither a number nor a text";
}

}  // namespace

struct KeyValueStore::Impl {
  using Changes = std::map<std::string, std::optional<StoredValue>>;

  std::unique_ptr<platform::StoreStorage> storage;
  fs::path file;
  bool inMemory = false;
  std::string memoryReason;      // why values stay in memory, for the player
  std::string lastWriteProblem;  // while some saves are not kept, why
  std::optional<platform::StoreRecovery> recovery;
  mutable std::recursive_mutex mutex;                   // one call, or one batch, at a time
  std::unordered_map<std::string, StoredValue> values;  // what loads see, kept or not
  Changes unsaved;                                      // saves the storage has not kept yet
  // Keys whose stored value was refused at a load, with the default handed out in its place:
  // saving that default again leaves the stored value alone.
  std::unordered_map<std::string, StoredValue> refused;
  int batchDepth = 0;
  bool batchDropped = false;
  Changes batch;
  std::vector<std::string> batchKeys;  // in the order saved, for the log
  int keptSinceCopy = 0;
  std::chrono::steady_clock::time_point lastRetry{};

  const StoredValue* Find(const std::string& key) const {
    if (batchDepth > 0)
      if (auto it = batch.find(key); it != batch.end()) return it->second ? &*it->second : nullptr;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }
  // The stored value of the key when it is a value of the wanted type (within min..max for an
  // int); else nullptr, after an error line when something is stored that does not fit.
  const StoredValue* FindTyped(std::string_view key, ValueType wanted, const StoredValue& fallback,
                               std::int64_t min = INT_MIN, std::int64_t max = INT_MAX);
  void Refuse(std::string_view key, const StoredValue& fallback, const std::string& why);
  bool Save(std::string_view key, std::optional<StoredValue> value);
  // Hands the changes to the storage with every earlier one not kept yet, all as one.
  bool Keep(const Changes& changes);
  bool WriteUnsaved();
  // Takes in how the writes the storage finished after handing them over ended.
  void TakeFinishedWrites();
  void NoteFailure(const std::vector<std::string>& keys, platform::StoreWriteResult result);
  void BeginBatch();
  bool EndBatch(bool commit);
};

std::string_view KeyValueStore::TypeName(ValueType type) {
  switch (type) {
    case ValueType::Bool:
      return "bool";
    case ValueType::Int:
      return "int";
    case ValueType::String:
      return "string";
    case ValueType::DateTime:
      return "date-time";
  }
  return "unknown";
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(
    std::unique_ptr<platform::StoreStorage> storage) {
  auto impl = std::make_unique<Impl>();
  impl->file = storage->Name();
  storage->Lock();  // one held by another copy opens as not writable
  platform::StoreOpening opening = storage->Open();
  for (auto& [key, value] : opening.values) impl->values[key] = std::move(value);
  impl->inMemory = !opening.notWritable.empty();
  impl->memoryReason = std::move(opening.notWritable);
  impl->recovery = std::move(opening.recovery);
  impl->storage = std::move(storage);
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
  const auto& make = platform::Current().storage;
  if (!make) {
    auto impl = std::make_unique<Impl>();
    impl->file = file.string();
    impl->inMemory = true;
    impl->memoryReason = "this platform keeps no saves";
    Log::Warning("Store " + file.string() + ": " + impl->memoryReason + "; playing on in memory");
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
  }
  return Open(make(file));
}

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

KeyValueStore::~KeyValueStore() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->inMemory) return;
  // A clean close: one last try of what was not kept, and the store as it ends is its last
  // good copy.
  if (!impl_->unsaved.empty()) impl_->WriteUnsaved();
  if (impl_->unsaved.empty()) impl_->storage->KeepLastGoodCopy();
  impl_->storage->Flush();
}

void KeyValueStore::Flush() {
  if (!impl_->inMemory) impl_->storage->Flush();
}

void KeyValueStore::RetryUnsaved() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->inMemory || impl_->batchDepth > 0) return;
  impl_->TakeFinishedWrites();
  if (impl_->unsaved.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - impl_->lastRetry < kRetryEvery) return;
  impl_->WriteUnsaved();
}

const fs::path& KeyValueStore::File() const { return impl_->file; }
bool KeyValueStore::InMemory() const { return impl_->inMemory; }

std::string KeyValueStore::ProblemSaving() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->inMemory ? impl_->memoryReason : impl_->lastWriteProblem;
}

const std::optional<platform::StoreRecovery>& KeyValueStore::Recovery() const {
  return impl_->recovery;
}

void KeyValueStore::Impl::Refuse(std::string_view key, const StoredValue& fallback,
                                 const std::string& why) {
  Log::Error("Key/value store " + QuotedName(file) + ": key \"" + std::string(key) + "\" " + why +
             "; using the default, and the stored value stays until play changes it");
  refused[std::string(key)] = fallback;
}

const StoredValue* KeyValueStore::Impl::FindTyped(std::string_view key, ValueType wanted,
                                                  const StoredValue& fallback, std::int64_t min,
                                                  std::int64_t max) {
  const StoredValue* stored = Find(std::string(key));
  if (!stored) return nullptr;
  const std::string_view wantedName = TypeName(wanted);
  const auto wantedForm =
      wanted == ValueType::String ? StoredValue::Form::Text : StoredValue::Form::Number;
  if (stored->type != wantedName) {
    Refuse(key, fallback,
           "is stored as " + stored->type + " but was loaded as " + std::string(wantedName));
    return nullptr;
  }
  if (stored->form != wantedForm) {
    Refuse(key, fallback,
           "is stored as " + stored->type + " but holds " + std::string(FormName(stored->form)));
    return nullptr;
  }
  if (wanted == ValueType::Int && (stored->number < min || stored->number > max)) {
    const bool intRange = min == INT_MIN && max == INT_MAX;
    Refuse(key, fallback,
           "holds " + std::to_string(stored->number) +
               (intRange
                    ? std::string(", out of range for int")
                    : ", out of its range " + std::to_string(min) + " to " + std::to_string(max)));
    return nullptr;
  }
  return stored;
}

bool KeyValueStore::HasKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  return impl_->Find(std::string(key)) != nullptr;
}

bool KeyValueStore::LoadBool(std::string_view key, bool defaultValue) {
  std::lock_guard lock(impl_->mutex);
  const StoredValue* row = impl_->FindTyped(
      key, ValueType::Bool, Number(TypeName(ValueType::Bool), defaultValue ? 1 : 0));
  return row ? row->number != 0 : defaultValue;
}

int KeyValueStore::LoadInt(std::string_view key, int defaultValue) {
  return LoadInt(key, defaultValue, INT_MIN, INT_MAX);
}

int KeyValueStore::LoadInt(std::string_view key, int defaultValue, int min, int max) {
  std::lock_guard lock(impl_->mutex);
  const StoredValue* row = impl_->FindTyped(
      key, ValueType::Int, Number(TypeName(ValueType::Int), defaultValue), min, max);
  return row ? static_cast<int>(row->number) : defaultValue;
}

std::string KeyValueStore::LoadString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(impl_->mutex);
  const StoredValue fallback{std::string(TypeName(ValueType::String)), StoredValue::Form::Text, 0,
                             std::string(defaultValue)};
  const StoredValue* row = impl_->FindTyped(key, ValueType::String, fallback);
  return row ? row->text : std::string(defaultValue);
}

DateTime KeyValueStore::LoadDateTime(std::string_view key, DateTime defaultValue) {
  std::lock_guard lock(impl_->mutex);
  auto micros = [](DateTime time) {
    return std::chrono::floor<std::chrono::microseconds>(time.time_since_epoch()).count();
  };
  const StoredValue* row = impl_->FindTyped(
      key, ValueType::DateTime, Number(TypeName(ValueType::DateTime), micros(defaultValue)));
  if (!row) return defaultValue;
  std::chrono::microseconds sinceEpoch(row->number);
  return DateTime(std::chrono::duration_cast<DateTime::duration>(sinceEpoch));
}

bool KeyValueStore::Impl::Save(std::string_view key, std::optional<StoredValue> value) {
  std::string name(key);
  if (auto it = refused.find(name); it != refused.end()) {
    // The default handed out for a refused value, saved back unchanged: the stored value stays.
    if (value && *value == it->second) return true;
    refused.erase(it);
  }
  if (batchDepth > 0) {
    batch[name] = std::move(value);
    batchKeys.push_back(std::move(name));
    return !batchDropped;
  }
  return Keep({{std::move(name), std::move(value)}});
}

bool KeyValueStore::Impl::Keep(const Changes& changes) {
  for (const auto& [key, value] : changes) {
    if (value)
      values[key] = *value;
    else
      values.erase(key);
    if (!inMemory) unsaved[key] = value;
  }
  if (inMemory || changes.empty()) return true;
  return WriteUnsaved();
}

bool KeyValueStore::Impl::WriteUnsaved() {
  TakeFinishedWrites();  // what failed since goes again with this write
  lastRetry = std::chrono::steady_clock::now();
  std::vector<platform::StoreChange> changes;
  std::vector<std::string> keys;
  changes.reserve(unsaved.size());
  for (const auto& [key, value] : unsaved) {
    changes.push_back({key, value});
    keys.push_back(key);
  }
  platform::StoreWriteResult result = storage->Write(changes);
  if (result.kept && result.pending) {
    // Handed over: the notice stays until the storage tells that a write was kept.
    unsaved.clear();
  } else if (result.kept) {
    if (!lastWriteProblem.empty())
      Log::Info("Key/value store " + QuotedName(file) + ": the saves not kept before (" +
                JoinedKeys(keys) + ") are kept now");
    unsaved.clear();
    lastWriteProblem.clear();
  }
  if (result.kept) {
    if (++keptSinceCopy >= kSavesPerGoodCopy) {
      keptSinceCopy = 0;
      storage->KeepLastGoodCopy();
    }
    return true;
  }
  NoteFailure(keys, std::move(result));
  return false;
}

void KeyValueStore::Impl::NoteFailure(const std::vector<std::string>& keys,
                                      platform::StoreWriteResult result) {
  if (result.problem.empty()) result.problem = "the save file cannot be written";
  // Said once a spell of failures; the tries after it stay quiet unless the reason changes.
  if (result.problem != lastWriteProblem)
    Log::Error("Key/value store " + QuotedName(file) + ": saving " + JoinedKeys(keys) +
               " failed: " + result.detail +
               "; none of them were kept, and they are tried again, all together");
  lastWriteProblem = std::move(result.problem);
}

void KeyValueStore::Impl::TakeFinishedWrites() {
  platform::StoreFinishedWrites finished = storage->TakeFinishedWrites();
  if (!finished.failedKeys.empty()) {
    // Each goes again as it is now: a later save of the key may already have been kept, and
    // the failed value must not overwrite it.
    for (const auto& key : finished.failedKeys) {
      if (unsaved.contains(key)) continue;
      auto it = values.find(key);
      unsaved[key] = it == values.end() ? std::nullopt : std::optional<StoredValue>(it->second);
    }
    NoteFailure(finished.failedKeys,
                {false, std::move(finished.problem), std::move(finished.detail), false});
  } else if (finished.keptSince && unsaved.empty() && !lastWriteProblem.empty()) {
    Log::Info("Key/value store " + QuotedName(file) + ": the saves not kept before are kept now");
    lastWriteProblem.clear();
  }
}

bool KeyValueStore::SaveBool(std::string_view key, bool value) {
  std::lock_guard lock(impl_->mutex);
  return impl_->Save(key, Number(TypeName(ValueType::Bool), value ? 1 : 0));
}

bool KeyValueStore::SaveInt(std::string_view key, int value) {
  std::lock_guard lock(impl_->mutex);
  return impl_->Save(key, Number(TypeName(ValueType::Int), value));
}

bool KeyValueStore::SaveString(std::string_view key, std::string_view value) {
  std::lock_guard lock(impl_->mutex);
  return impl_->Save(key, StoredValue{std::string(TypeName(ValueType::String)),
                                      StoredValue::Form::Text, 0, std::string(value)});
}

bool KeyValueStore::SaveDateTime(std::string_view key, DateTime value) {
  std::lock_guard lock(impl_->mutex);
  auto sinceEpoch = std::chrono::floor<std::chrono::microseconds>(value.time_since_epoch());
  return impl_->Save(key, Number(TypeName(ValueType::DateTime), sinceEpoch.count()));
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  impl_->refused.erase(std::string(key));
  return impl_->Save(key, std::nullopt);
}

// ---- batches ----------------------------------------------------------------------------------

void KeyValueStore::Impl::BeginBatch() {
  mutex.lock();  // held until the batch ends: no other thread's save lands inside it
  if (batchDepth++ > 0) return;
  batchDropped = false;
  batch.clear();
  batchKeys.clear();
}

bool KeyValueStore::Impl::EndBatch(bool commit) {
  std::unique_lock lock(mutex, std::adopt_lock);
  if (!commit) batchDropped = true;
  if (--batchDepth > 0) return !batchDropped;
  bool kept = false;
  if (batchDropped) {
    if (!batchKeys.empty())
      Log::Error("Key/value store " + QuotedName(file) + ": none of the batch's saves (" +
                 JoinedKeys(batchKeys) +
                 ") were kept: an exception left the batch before it committed");
  } else {
    kept = Keep(batch);
  }
  batchDropped = false;
  batch.clear();
  batchKeys.clear();
  return kept;
}

KeyValueStore::Batch::Batch(KeyValueStore* store)
    : store_(store), uncaughtAtStart_(std::uncaught_exceptions()) {
  if (store_) store_->impl_->BeginBatch();
}

KeyValueStore::Batch::~Batch() {
  if (!store_ || finished_) return;
  store_->impl_->EndBatch(std::uncaught_exceptions() <= uncaughtAtStart_);
}

bool KeyValueStore::Batch::Commit() {
  if (finished_) return committed_;
  finished_ = true;
  committed_ = store_ && store_->impl_->EndBatch(true);
  return committed_;
}

}  // namespace engine
