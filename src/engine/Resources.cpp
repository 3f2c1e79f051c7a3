#include "engine/Resources.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "engine/AssetFolder.hpp"
#include "engine/JsonText.hpp"
#include "engine/Log.hpp"
#include "engine/RunState.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Entry {
  // The shared_ptr<void> no longer knows its type, so a cast back to T is valid only after this
  // has been compared with T.
  std::type_index type;
  std::shared_ptr<void> asset;
};

// The run's assets (engine/RunState.hpp): they end with its engine, after its objects.
struct Cache {
  std::mutex mutex;
  fs::path root;  // empty until set or first asked for: then the run's asset folder
  std::map<std::string, Entry, std::less<>> assets;
  // What a replacing Put or Clear took off its name. Holders keep plain pointers to an asset
  // (and into its lists, such as a level of the database), so nothing handed out is freed before
  // the run ends; only tests replace assets, so this stays small.
  std::vector<std::shared_ptr<void>> retired;
  std::map<std::string, std::string, std::less<>> problems;  // the last failed load's, by name
};

Cache& TheCache() { return RunSlot<Cache>(); }

// Asset names come from code and content; none may reach outside the resources folder.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  fs::path path{std::string(name)};
  if (path.has_root_path()) return false;
  // Whole path parts are compared, so "a..b" passes while "a/../b" is refused.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

std::string Describe(std::string_view name, const fs::path& file) {
  return "Settings asset \"" + std::string(name) + "\" (" + file.string() + ")";
}

std::string TypeName(std::type_index type) {
  int status = 0;
  // The demangled name is allocated with malloc, so it must be released with std::free and not
  // delete.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

void ReportOtherType(std::string_view name, std::type_index kept, std::type_index asked) {
  Log::Error("Settings asset \"" + std::string(name) + "\" is kept as " + TypeName(kept) +
             ", not as " + TypeName(asked));
}

}  // namespace

void Resources::SetRoot(const fs::path& dir) {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.root = dir;
}

const fs::path& Resources::Root() {
  auto& cache = TheCache();
  {
    std::lock_guard lock(cache.mutex);
    if (!cache.root.empty()) return cache.root;
  }
  // The asset folder is looked up with the lock released, so the root is tested again below: a
  // root set in the meantime wins over this default.
  fs::path found = AssetFolder::Current() / "resources";
  std::lock_guard lock(cache.mutex);
  if (cache.root.empty()) cache.root = std::move(found);
  return cache.root;
}

fs::path Resources::FileFor(std::string_view name) {
  return Root() / (std::string(name) + ".json");
}

// The optional tells a miss from a mismatch: a load goes on to the file on nullopt, while a null
// pointer inside it ends the load.
std::optional<void*> Resources::Find(std::string_view name, std::type_index type) {
  std::type_index keptType = typeid(void);
  {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.assets.find(name);
    if (it == cache.assets.end()) return std::nullopt;
    if (it->second.type == type) return it->second.asset.get();
    // Copied out so that the error can be logged after the lock is released, when the entry may
    // already have changed.
    keptType = it->second.type;
  }
  ReportOtherType(name, keptType, type);
  return nullptr;
}

void* Resources::Keep(std::string_view name, std::type_index type, std::shared_ptr<void> asset,
                      bool replace) {
  std::type_index keptType = typeid(void);
  // Taken before the asset is moved into the table, since the moved-from pointer is null.
  void* const raw = asset.get();
  {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.assets.find(name);
    if (it == cache.assets.end()) {
      cache.assets.emplace(std::string(name), Entry{type, std::move(asset)});
      return raw;
    }
    Entry& entry = it->second;
    if (replace) {
      // The old asset must reach the retired list before the entry is overwritten, or its last
      // owner could go and leave callers with a dangling pointer.
      cache.retired.push_back(std::move(entry.asset));
      entry = Entry{type, std::move(asset)};
      return raw;
    }
    // Another caller got there first: share theirs.
    if (entry.type == type) return entry.asset.get();
    keptType = entry.type;
  }
  ReportOtherType(name, keptType, type);
  return nullptr;
}

void Resources::Forget(std::string_view name) {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  auto it = cache.assets.find(name);
  if (it == cache.assets.end()) return;
  cache.retired.push_back(std::move(it->second.asset));
  cache.assets.erase(it);
}

bool Resources::Exists(std::string_view name) {
  {
    // Kept names are looked up before the name check, so an asset installed in code is found even
    // under a name that could not be a file path.
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (cache.assets.find(name) != cache.assets.end()) return true;
  }
  if (!IsPlainName(name)) return false;
  // With an error code the file test gives false on a failure instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(FileFor(name), ec);
}

void Resources::Clear() {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  for (auto& [name, entry] : cache.assets) cache.retired.push_back(std::move(entry.asset));
  cache.assets.clear();
  cache.problems.clear();
}

std::optional<nlohmann::json> Resources::ReadDocument(std::string_view name, fs::path& file) {
  if (!IsPlainName(name)) {
    ReportLoadFailure(name, "Settings asset name \"" + std::string(name) +
                                "\" is not a name inside the resources folder");
    return std::nullopt;
  }
  file = FileFor(name);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    ReportLoadFailure(name,
                      "Settings asset \"" + std::string(name) + "\" not found: " + file.string());
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ReportLoadFailure(name, Describe(name, file) + ": cannot be read");
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string problem;
  // Authored files may carry comments.
  std::optional<nlohmann::json> document = json::ParseText(text, problem, true);
  if (!document) ReportLoadFailure(name, Describe(name, file) + ": bad JSON: " + problem);
  return document;
}

void Resources::ReportMalformed(std::string_view name, const fs::path& file,
                                std::string_view problem) {
  ReportLoadFailure(name, Describe(name, file) + ": " + std::string(problem));
}

void Resources::ReportLoadFailure(std::string_view name, const std::string& line) {
  Log::Error(line);
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.problems.insert_or_assign(std::string(name), line);
}

std::string Resources::Problem(std::string_view name) {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  auto it = cache.problems.find(name);
  return it == cache.problems.end() ? std::string() : it->second;
}

}  // namespace engine
