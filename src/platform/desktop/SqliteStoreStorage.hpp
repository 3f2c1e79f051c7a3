#pragma once
// The desktop's storage for the key/value store: one SQLite file in the data folder (a WAL
// journal, saves put on the disk by a thread of its own), a lock file held for the run, and
// the last two good copies beside it ("store.db.good-1", "store.db.good-2").
#include <filesystem>
#include <memory>

#include "engine/platform/StoreStorage.hpp"

namespace desktop {

std::unique_ptr<engine::platform::StoreStorage> MakeSqliteStoreStorage(
    const std::filesystem::path& file);

}  // namespace desktop
