// Bytes as the save file the game finds at start. Opening never throws; a file that is not a
// whole store is set aside exactly as it was found, and the store that takes its place (or the
// file itself) keeps a save across a reopen; a store that cannot be written says why.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"

namespace {

namespace fs = std::filesystem;

void RequireStoreRule(bool rule, const char* what) {
  if (rule) return;
  std::fprintf(stderr, "StoreFile: %s\n", what);
  std::abort();
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder =
      fs::temp_directory_path() / ("vardo-store-fuzz-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  const fs::path file = folder / "store.db";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << bytes;

  engine::Log::Capture quiet;
  auto store = engine::KeyValueStore::Open(file);
  if (store->InMemory()) {
    RequireStoreRule(!store->ProblemSaving().empty(), "a store in memory says why");
  } else {
    if (store->Recovery()) {
      RequireStoreRule(!store->Recovery()->asideName.empty(), "a damaged file is set aside");
      RequireStoreRule(Contents(store->Recovery()->asideName) == bytes,
                       "the damaged file is kept as it was found");
    }
    store->LoadInt("VS_Level", 0);
    store->LoadString("VS_Language", "");
    RequireStoreRule(store->SaveInt("fuzz.kept", 7), "a store on its file keeps a save");
    store.reset();
    auto again = engine::KeyValueStore::Open(file);
    RequireStoreRule(!again->Recovery(), "the store left behind is whole");
    RequireStoreRule(again->LoadInt("fuzz.kept", 0) == 7, "the save is there after a reopen");
  }
  return 0;
}
