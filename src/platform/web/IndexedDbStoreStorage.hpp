#pragma once
// The player's saves in the browser: the key/value store's storage on the page's IndexedDB
// (web/store.js holds the page's side). The page takes the profile's lock and reads every value
// before the game's main runs, so Open hands them over at once; a write is one IndexedDB
// transaction, started and left to finish while the game plays on.
#include <filesystem>
#include <memory>

#include "engine/platform/StoreStorage.hpp"

namespace web {

// The store file names the save for the log only: a browser profile keeps one save, whatever
// folder the game thinks it is in.
std::unique_ptr<engine::platform::StoreStorage> MakeIndexedDbStoreStorage(
    const std::filesystem::path& file);

}  // namespace web
