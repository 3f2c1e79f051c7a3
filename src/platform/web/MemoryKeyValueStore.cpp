// The page's key/value store for now: the player's values live in memory for the visit, with the
// store's own types and batches, so the game boots and plays; the browser's lasting storage
// (IndexedDB) takes its place once the store reads and writes through a storage of the
// platform's.
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"

namespace engine {

namespace {
using MemoryValue = std::variant<bool, int, std::string, DateTime>;
}  // namespace

struct KeyValueStore::Impl {
  std::filesystem::path file;
  std::map<std::string, MemoryValue, std::less<>> values;
  // Open batches: their saves go here first and reach `values` when the outermost commits.
  int batchDepth = 0;
  bool batchFailed = false;
  std::map<std::string, std::optional<MemoryValue>, std::less<>> batch;

  template <typename T>
  T Load(std::string_view key, T defaultValue, ValueType wanted) {
    const MemoryValue* found = nullptr;
    if (auto b = batch.find(key); b != batch.end()) {
      if (!b->second) return defaultValue;
      found = &*b->second;
    } else if (auto v = values.find(key); v != values.end()) {
      found = &v->second;
    }
    if (!found) return defaultValue;
    if (const T* value = std::get_if<T>(found)) return *value;
    Log::Error("Key/value store: \"" + std::string(key) + "\" holds a " +
               std::string(TypeName(static_cast<ValueType>(found->index()))) + ", not a " +
               std::string(TypeName(wanted)) + "; the default is used");
    return defaultValue;
  }

  bool Save(std::string_view key, std::optional<MemoryValue> value) {
    if (batchDepth > 0)
      batch.insert_or_assign(std::string(key), std::move(value));
    else if (value)
      values.insert_or_assign(std::string(key), std::move(*value));
    else
      values.erase(std::string(key));
    return true;
  }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  Log::Info("Key/value store: the page keeps the player's values in memory for this visit");
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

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

bool KeyValueStore::HasKey(std::string_view key) {
  if (auto b = impl_->batch.find(key); b != impl_->batch.end()) return b->second.has_value();
  return impl_->values.find(key) != impl_->values.end();
}
bool KeyValueStore::LoadBool(std::string_view key, bool defaultValue) {
  return impl_->Load(key, defaultValue, ValueType::Bool);
}
int KeyValueStore::LoadInt(std::string_view key, int defaultValue) {
  return impl_->Load(key, defaultValue, ValueType::Int);
}
std::string KeyValueStore::LoadString(std::string_view key, std::string_view defaultValue) {
  return impl_->Load(key, std::string(defaultValue), ValueType::String);
}
DateTime KeyValueStore::LoadDateTime(std::string_view key, DateTime defaultValue) {
  return impl_->Load(key, defaultValue, ValueType::DateTime);
}
bool KeyValueStore::SaveBool(std::string_view key, bool value) { return impl_->Save(key, value); }
bool KeyValueStore::SaveInt(std::string_view key, int value) { return impl_->Save(key, value); }
bool KeyValueStore::SaveString(std::string_view key, std::string_view value) {
  return impl_->Save(key, std::string(value));
}
bool KeyValueStore::SaveDateTime(std::string_view key, DateTime value) {
  // Kept to the microsecond, as the desktop's store keeps it.
  return impl_->Save(key, std::chrono::time_point_cast<std::chrono::microseconds>(value));
}
bool KeyValueStore::DeleteKey(std::string_view key) { return impl_->Save(key, std::nullopt); }
void KeyValueStore::Flush() {}

const std::filesystem::path& KeyValueStore::File() const { return impl_->file; }
bool KeyValueStore::InMemory() const { return true; }
std::string KeyValueStore::ProblemSaving() const { return {}; }

KeyValueStore::Batch::Batch(KeyValueStore* store)
    : store_(store), uncaughtAtStart_(std::uncaught_exceptions()) {
  if (store_ && store_->impl_->batchDepth++ == 0) {
    store_->impl_->batch.clear();
    store_->impl_->batchFailed = false;
  }
}

KeyValueStore::Batch::~Batch() {
  if (!store_ || finished_) return;
  if (std::uncaught_exceptions() > uncaughtAtStart_) store_->impl_->batchFailed = true;
  Commit();
}

bool KeyValueStore::Batch::Commit() {
  if (finished_) return committed_;
  finished_ = true;
  if (!store_) return committed_ = false;
  Impl& impl = *store_->impl_;
  if (--impl.batchDepth > 0) return committed_ = !impl.batchFailed;
  committed_ = !impl.batchFailed;
  if (committed_)
    for (auto& [key, value] : impl.batch) {
      if (value)
        impl.values.insert_or_assign(key, std::move(*value));
      else
        impl.values.erase(key);
    }
  impl.batch.clear();
  impl.batchFailed = false;
  return committed_;
}

}  // namespace engine
