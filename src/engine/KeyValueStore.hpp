#pragma once
// The player's persistent key/value store: typed values (bool, int, string, date-time) with
// defaults, kept by the platform's storage (engine/platform/StoreStorage.hpp; SQLite on the
// desktop). Every value is read at open and served from memory; every save is written through
// at once, and once the call returns a crash or kill of the game loses nothing and never leaves
// a half-written store. Saves that belong together go in one Batch, all or nothing.
// A save the storage cannot keep (a full disk) is kept in memory and tried again, whole, with
// the next save and now and then, until it is kept; ProblemSaving() says why meanwhile.
// A storage that finishes its writes after the call (a browser's database) keeps a save once
// it says so: one that failed there is told at a later call and goes again the same way.
// A damaged store is recovered or restored from its last good copy (Recovery() says which);
// a store that cannot be written (read-only, made by a newer game, held by another running copy)
// is played on in memory, and ProblemSaving() says why nothing is kept.
// A stored value that is not what its key should hold is refused with its key named, and the
// default given in its place does not overwrite it unless play changes the value.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/StoreStorage.hpp"

namespace engine {

using DateTime = std::chrono::system_clock::time_point;

class KeyValueStore {
 public:
  // Opens the store kept by storage (which is locked first; one held by another copy of the
  // game is only read). Never throws and never gives null.
  static std::unique_ptr<KeyValueStore> Open(std::unique_ptr<platform::StoreStorage> storage);
  // Opens or creates the store file on this platform's storage for files (owner-only
  // permissions, a regular file only). Never throws for a bad file: a damaged one is recovered
  // or restored and set aside; a file that cannot be written is played on as a copy in memory;
  // if no file can be used at all, the store lives in memory for this run (and says so).
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key);
  bool LoadBool(std::string_view key, bool defaultValue);
  int LoadInt(std::string_view key, int defaultValue);
  // A stored value outside min..max is refused (an error line naming the key) like one of the
  // wrong type: the default comes back.
  int LoadInt(std::string_view key, int defaultValue, int min, int max);
  std::string LoadString(std::string_view key, std::string_view defaultValue);
  // Date-times are kept to the microsecond.
  DateTime LoadDateTime(std::string_view key, DateTime defaultValue);
  // Each returns false (after an error line) when the value was not kept by the storage; it is
  // still what a load gives, and it is tried again until it is kept. Inside a batch the value
  // is only written once the batch commits.
  bool SaveBool(std::string_view key, bool value);
  bool SaveInt(std::string_view key, int value);
  bool SaveString(std::string_view key, std::string_view value);
  bool SaveDateTime(std::string_view key, DateTime value);
  bool DeleteKey(std::string_view key);
  // Returns once every save kept so far is on the disk (a store in memory has nothing to wait
  // for). The store's end does this itself.
  void Flush();
  // Tries the saves that were not kept again, at most about once a second, after taking in how
  // the storage's writes still under way ended; cheap when there are none. Saves try them too;
  // whatever shows the saving problem calls this every frame.
  void RetryUnsaved();

  // Saves made while a batch is open are one write: kept together when it commits, or none of
  // them. A batch opened inside another joins it; the outermost one commits. Commit() says
  // whether the saves were kept; a batch that could not be kept stays whole in memory and is
  // tried again with the next save. A batch left without Commit() commits at the end of its
  // scope, or is dropped when an exception leaves the scope. One thread per batch, start to end.
  class Batch {
   public:
    // A null store makes a batch that keeps nothing (Commit() is false).
    explicit Batch(KeyValueStore* store);
    explicit Batch(KeyValueStore& store) : Batch(&store) {}
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // True when every save of the batch was kept (for a joined batch: nothing failed so far).
    bool Commit();

   private:
    KeyValueStore* store_;
    bool finished_ = false;
    bool committed_ = false;
    int uncaughtAtStart_;
  };

  // The file asked for at Open (even when the store fell back to memory), or the storage's name.
  const std::filesystem::path& File() const;
  // True when values are not written to the storage this run (it cannot be written, so they
  // live in memory, starting from what it held when it could be read).
  bool InMemory() const;
  // Why the player's progress is not being kept at the moment, in a few words for the player
  // ("the disk is full"); empty while saves are kept.
  std::string ProblemSaving() const;
  // What was done at open about a damaged store; none when it opened whole.
  const std::optional<platform::StoreRecovery>& Recovery() const;

  // Kept saves between two last good copies of the store (one is also kept at a clean close).
  static constexpr int kSavesPerGoodCopy = 100;

  enum class ValueType { Bool = 0, Int = 1, String = 2, DateTime = 3 };
  static std::string_view TypeName(ValueType type);

 private:
  struct Impl;
  explicit KeyValueStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
