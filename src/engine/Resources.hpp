#pragma once
// Settings assets: JSON files under the resources folder, parsed once into typed structs and kept
// for the run. Some assets carry run-time state, so every caller shares one mutable instance;
// the cache is the engine's (engine/RunState.hpp), so the next engine reads the files afresh.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/JsonFields.hpp"

namespace engine {

class Resources {
 public:
  // Default: resources/ in the run's asset folder (engine/AssetFolder.hpp).
  static void SetRoot(const std::filesystem::path& dir);
  static const std::filesystem::path& Root();
  // Root()/NAME.json
  static std::filesystem::path FileFor(std::string_view name);

  // Loads NAME.json into T on the first call and returns the same instance afterwards (one asset
  // per name). A missing file gives nullptr and an error naming the file it looked for; a
  // malformed one (bad JSON, a missing or mistyped field) gives nullptr and an error naming the
  // file and the field. A failed load is not remembered: the next call reads the file again.
  // Asking for a name kept as another type gives nullptr and an error naming both types.
  // T is read with engine::json::Read, which calls T's from_json.
  // The pointer stays valid until the engine that kept it ends (with no engine running: until
  // the next engine ends), even after a replacing Put or Clear.
  template <class T>
  static T* Load(std::string_view name);

  // Told of every Load with the name, the type asked for and the time the call took (a
  // diagnostic timing of resource calls); null for none.
  using LoadTimer = void (*)(std::string_view name, std::type_index type,
                             std::chrono::steady_clock::duration elapsed);
  static void SetLoadTimer(LoadTimer timer) { LoadTimerSlot() = timer; }

  // Why the name's last failed load failed, as its error line said it (the file, the field and
  // what was wrong); empty when no load of it failed since the last Clear.
  static std::string Problem(std::string_view name);

  // Whether the asset was installed with Put, or already loaded, or its file exists.
  static bool Exists(std::string_view name);
  // Forgets every loaded or installed asset (tests); later loads read the files again.
  static void Clear();
  // Installs an asset built in code under a name, in place of the file and of whatever was kept
  // under the name: Load of that type then returns it, of any other type gives an error.
  template <class T>
  static void Put(std::string_view name, std::shared_ptr<T> asset) {
    static_assert(!std::is_void_v<T>, "an asset is installed with its type");
    if (!asset) return Forget(name);
    Keep(name, typeid(T), std::move(asset), true);
  }
  // Forgets the name: the next load reads the file again.
  static void Put(std::string_view name, std::nullptr_t) { Forget(name); }

 private:
  static LoadTimer& LoadTimerSlot() {
    static LoadTimer timer = nullptr;
    return timer;
  }
  template <class T>
  static T* LoadUntimed(std::string_view name);
  // The asset kept under the name: nothing when none is; nullptr (after an error line) when it
  // is of another type than asked for.
  static std::optional<void*> Find(std::string_view name, std::type_index type);
  // Keeps the asset unless one of that name is already kept (replace: always), and returns the
  // one kept, or nullptr (after an error line) when another caller kept one of another type.
  static void* Keep(std::string_view name, std::type_index type, std::shared_ptr<void> asset,
                    bool replace);
  static void Forget(std::string_view name);
  // Reads and parses the file; logs why when it cannot.
  static std::optional<nlohmann::json> ReadDocument(std::string_view name,
                                                    std::filesystem::path& file);
  static void ReportMalformed(std::string_view name, const std::filesystem::path& file,
                              std::string_view problem);
  // The error line of a failed load, kept as the name's Problem.
  static void ReportLoadFailure(std::string_view name, const std::string& line);
};

template <class T>
T* Resources::Load(std::string_view name) {
  if (LoadTimer timer = LoadTimerSlot()) {
    const auto start = std::chrono::steady_clock::now();
    T* asset = LoadUntimed<T>(name);
    timer(name, typeid(T), std::chrono::steady_clock::now() - start);
    return asset;
  }
  return LoadUntimed<T>(name);
}

template <class T>
T* Resources::LoadUntimed(std::string_view name) {
  static_assert(!std::is_void_v<T> && std::is_default_constructible_v<T>);
  if (std::optional<void*> kept = Find(name, typeid(T))) return static_cast<T*>(*kept);
  std::filesystem::path file;
  std::optional<nlohmann::json> document = ReadDocument(name, file);
  if (!document) return nullptr;
  auto asset = std::make_shared<T>();
  try {
    const json::ReadingDocument reading(file.filename().string());
    json::Read(*document, *asset);
  } catch (const std::exception& e) {
    ReportMalformed(name, file, e.what());
    return nullptr;
  }
  return static_cast<T*>(Keep(name, typeid(T), std::move(asset), false));
}

}  // namespace engine
