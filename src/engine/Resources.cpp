#include "engine/Resources.hpp"

#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

#ifdef VARDO_SOURCE_DIR
constexpr const char* kDefaultRoot = VARDO_SOURCE_DIR "/assets/resources";
#else
constexpr const char* kDefaultRoot = "assets/resources";
#endif

struct Entry {
  std::type_index type;  // typeid(void) for an asset installed without a type
  std::shared_ptr<void> asset;
};

struct Cache {
  std::mutex mutex;
  fs::path root = kDefaultRoot;
  std::map<std::string, std::vector<Entry>, std::less<>> assets;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Asset names come from code and content; none may reach outside the resources folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  fs::path path{std::string(name)};
  if (path.has_root_path()) return false;
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

std::string Describe(std::string_view name, const fs::path& file) {
  return "Settings asset \"" + std::string(name) + "\" (" + file.string() + ")";
}

}  // namespace

void Resources::SetRoot(const fs::path& dir) {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.root = dir;
}

const fs::path& Resources::Root() {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  return cache.root;
}

fs::path Resources::FileFor(std::string_view name) {
  return Root() / (std::string(name) + ".json");
}

std::shared_ptr<void> Resources::Find(std::string_view name, std::type_index type) {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  auto it = cache.assets.find(name);
  if (it == cache.assets.end()) return nullptr;
  std::shared_ptr<void> untyped;
  for (const auto& entry : it->second) {
    if (entry.type == type) return entry.asset;
    if (entry.type == typeid(void)) untyped = entry.asset;
  }
  return untyped;
}

std::shared_ptr<void> Resources::Keep(std::string_view name, std::type_index type,
                                      std::shared_ptr<void> asset, bool replace) {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  auto it = cache.assets.find(name);
  if (it == cache.assets.end()) {
    if (!asset) return nullptr;
    it = cache.assets.emplace(std::string(name), std::vector<Entry>{}).first;
  }
  auto& entries = it->second;
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    if (entry->type != type) continue;
    if (!replace) return entry->asset;  // another caller got there first: share theirs
    entries.erase(entry);
    break;
  }
  if (asset) entries.push_back({type, asset});
  if (entries.empty()) cache.assets.erase(it);
  return asset;
}

void Resources::Put(std::string_view name, std::shared_ptr<void> asset) {
  // Replaces whatever was loaded under the name, so no caller keeps reading the old file.
  {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.assets.erase(std::string(name));
  }
  Keep(name, typeid(void), std::move(asset), true);
}

bool Resources::Exists(std::string_view name) {
  {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (cache.assets.find(name) != cache.assets.end()) return true;
  }
  if (!IsPlainName(name)) return false;
  std::error_code ec;
  return fs::is_regular_file(FileFor(name), ec);
}

void Resources::Clear() {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.assets.clear();
}

std::optional<nlohmann::json> Resources::ReadDocument(std::string_view name, fs::path& file) {
  if (!IsPlainName(name)) {
    Log::Error("Settings asset name \"" + std::string(name) +
               "\" is not a name inside the resources folder");
    return std::nullopt;
  }
  file = FileFor(name);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    Log::Warning("Settings asset \"" + std::string(name) + "\" not found: " + file.string());
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error(Describe(name, file) + ": cannot be read");
    return std::nullopt;
  }
  try {
    // Authored files may carry comments.
    return nlohmann::json::parse(in, nullptr, true, true);
  } catch (const nlohmann::json::exception& e) {
    Log::Error(Describe(name, file) + ": bad JSON: " + e.what());
    return std::nullopt;
  }
}

void Resources::ReportMalformed(std::string_view name, const fs::path& file,
                                std::string_view problem) {
  Log::Error(Describe(name, file) + ": " + std::string(problem));
}

}  // namespace engine
