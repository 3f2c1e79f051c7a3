#pragma once
// Where the key/value store keeps its values: a platform's own storage (SQLite on the desktop,
// IndexedDB in a browser). The engine's KeyValueStore owns the typed values, the defaults and
// the batches; a storage only reads everything at open and writes whole batches.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::platform {

// One value as the storage holds it: the name of the type it was saved as ("int", "string", …;
// a damaged store may hold anything) and the value, a whole number or a text.
struct StoredValue {
  enum class Form { Number, Text, Other };
  std::string type;
  Form form = Form::Other;
  std::int64_t number = 0;
  std::string text;

  friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

// A save (with a value) or a removal (without) of one key.
struct StoreChange {
  std::string key;
  std::optional<StoredValue> value;
};

// What happened to a damaged store at open, for the player.
struct StoreRecovery {
  enum class Kind {
    Restored,   // the last good copy, with whatever newer values could still be read
    Recovered,  // no good copy, but what could be read of the damaged store was kept
    Lost,       // nothing could be kept: the game starts again
  };
  Kind kind = Kind::Lost;
  std::chrono::system_clock::time_point copyTime{};  // when the restored copy was made
  std::string asideName;                             // where the damaged store was put
};

struct StoreOpening {
  // Every value the store holds, one per key.
  std::vector<std::pair<std::string, StoredValue>> values;
  // Empty while saves can be kept; otherwise why not, in a few words for the player ("the save
  // file is read-only"). The values read are played on in memory then.
  std::string notWritable;
  std::optional<StoreRecovery> recovery;
};

struct StoreWriteResult {
  bool kept = false;
  std::string problem;  // when not kept: why, in a few words for the player ("the disk is full")
  std::string detail;   // and the storage's own reason, for the log
  // Kept, but only handed over: a storage whose writes finish after Write returns (a browser's
  // database) says so, and tells how they ended through TakeFinishedWrites.
  bool pending = false;
};

// How the writes a storage finished since it was last asked ended.
struct StoreFinishedWrites {
  // The keys of the writes that failed (none of their changes were kept), and why the last
  // one failed: problem for the player, detail for the log.
  std::vector<std::string> failedKeys;
  std::string problem;
  std::string detail;
  // At least one write was kept, after the last that failed.
  bool keptSince = false;
};

class StoreStorage {
 public:
  virtual ~StoreStorage() = default;

  // One copy of the game per store: true when this one holds the store's lock (taking it if
  // need be) until the storage ends; the system lets it go if the process dies. False when
  // another running copy holds it.
  virtual bool Lock() = 0;
  // Opens the store and reads every value. Never throws: a damaged store is recovered or
  // restored from the last good copy (and set aside); one that cannot be written is read and
  // said so in notWritable. Called once, after Lock.
  virtual StoreOpening Open() = 0;
  // Writes the changes as one: every one kept, or none (a later open sees the store as before).
  // Once kept, a crash or kill of the game cannot undo them.
  virtual StoreWriteResult Write(const std::vector<StoreChange>& changes) = 0;
  // For a storage whose writes finish later (Write said pending): how those that finished since
  // the last call ended, each told once. One that finishes every write inside Write has none.
  virtual StoreFinishedWrites TakeFinishedWrites() { return {}; }
  // Returns once everything kept so far would also survive a power cut.
  virtual void Flush() = 0;
  // Keeps the store as it is now as its last good copy, the older copies turned round.
  virtual bool KeepLastGoodCopy() = 0;
  // The store's name for the log (its file).
  virtual std::string Name() const = 0;
};

}  // namespace engine::platform
