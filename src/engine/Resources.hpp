#pragma once
// Settings assets: JSON files under the resources folder, parsed once into typed structs and kept
// for the run. Some assets carry run-time state, so every caller shares one mutable instance.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <typeindex>

#include "engine/JsonFields.hpp"

namespace engine {

class Resources {
 public:
  // Default: the source tree's assets/resources folder.
  static void SetRoot(const std::filesystem::path& dir);
  static const std::filesystem::path& Root();
  // Root()/NAME.json
  static std::filesystem::path FileFor(std::string_view name);

  // Loads NAME.json into T on the first call and returns the same instance afterwards (one per
  // name and type). A missing file gives nullptr and a warning; a malformed one (bad JSON, a
  // missing or mistyped field) gives nullptr and an error naming the file and the field. A failed
  // load is not remembered: the next call reads the file again.
  // T is read with engine::json::Read, which calls T's from_json.
  template <class T>
  static T* Load(std::string_view name);

  // Whether the asset was installed with Put, or already loaded, or its file exists.
  static bool Exists(std::string_view name);
  // Forgets every loaded or installed asset (tests).
  static void Clear();
  // Installs an asset built in code under a name; Load of any type then returns it, so the caller
  // must ask for the type it installed. A null asset forgets the name.
  static void Put(std::string_view name, std::shared_ptr<void> asset);
  // The same for an asset of a known type: only Load<T> of that type finds it.
  template <class T>
  static void Put(std::string_view name, std::shared_ptr<T> asset) {
    Keep(name, typeid(T), std::move(asset), true);
  }

 private:
  static std::shared_ptr<void> Find(std::string_view name, std::type_index type);
  // Keeps the asset unless one of that name and type is already kept (replace: always), and
  // returns the one kept.
  static std::shared_ptr<void> Keep(std::string_view name, std::type_index type,
                                    std::shared_ptr<void> asset, bool replace);
  // Reads and parses the file; logs why when it cannot.
  static std::optional<nlohmann::json> ReadDocument(std::string_view name,
                                                    std::filesystem::path& file);
  static void ReportMalformed(std::string_view name, const std::filesystem::path& file,
                              std::string_view problem);
};

template <class T>
T* Resources::Load(std::string_view name) {
  static_assert(!std::is_void_v<T> && std::is_default_constructible_v<T>);
  if (auto kept = Find(name, typeid(T))) return static_cast<T*>(kept.get());
  std::filesystem::path file;
  std::optional<nlohmann::json> document = ReadDocument(name, file);
  if (!document) return nullptr;
  auto asset = std::make_shared<T>();
  try {
    json::Read(*document, *asset);
  } catch (const std::exception& e) {
    ReportMalformed(name, file, e.what());
    return nullptr;
  }
  return static_cast<T*>(Keep(name, typeid(T), std::move(asset), false).get());
}

}  // namespace engine
