#pragma once
// The player's persistent key/value store: one SQLite table of typed values (bool, int, string,
// date-time). Every save is one autocommit statement in a WAL journal: when the call returns it
// is in the system's cache, so a crash or kill of the game loses nothing and never leaves a
// half-written store, and reads see it at once. A thread of the store's own then puts it on the
// disk, so no frame waits for the disk and a power cut costs at most the saves of its last
// moment; closing the store waits for that. Saves that belong together go in one Batch, all or
// nothing.
// A file that is not a store (or is corrupt) is moved aside, never overwritten, and the game
// starts again with defaults. A store that can be read but not written is played on as a copy
// in memory, and ProblemSaving() says why nothing is kept.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

using DateTime = std::chrono::system_clock::time_point;

class KeyValueStore {
 public:
  // Opens or creates the store file (owner-only permissions). Never throws for a bad file: a
  // corrupt one is set aside and a fresh store is created in its place; a file that cannot be
  // written is copied into memory; if no file can be used at all, the store lives in memory for
  // this run (and says so in the log).
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(std::string_view key);
  bool LoadBool(std::string_view key, bool defaultValue);
  int LoadInt(std::string_view key, int defaultValue);
  std::string LoadString(std::string_view key, std::string_view defaultValue);
  // Date-times are kept to the microsecond.
  DateTime LoadDateTime(std::string_view key, DateTime defaultValue);
  // Each returns false (after an error line) when the value was not stored. Inside a batch the
  // value is only kept once the batch commits.
  bool SaveBool(std::string_view key, bool value);
  bool SaveInt(std::string_view key, int value);
  bool SaveString(std::string_view key, std::string_view value);
  bool SaveDateTime(std::string_view key, DateTime value);
  bool DeleteKey(std::string_view key);
  // Returns once every save made so far is on the disk (a store in memory has nothing to wait
  // for). The store's end does this itself.
  void Flush();

  // Saves made while a batch is open are one transaction: on disk together when it commits, or
  // none of them. A batch opened inside another joins it; the outermost one commits. Commit()
  // says whether the saves were kept; a batch left without it commits at the end of its scope,
  // or rolls back when an exception leaves the scope. One thread per batch, from start to end.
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

  // The file asked for at Open (even when the store fell back to memory).
  const std::filesystem::path& File() const;
  // True when values are not written to the file this run (it could not be opened for writing,
  // so they live in memory, starting from what the file held when it could be read).
  bool InMemory() const;
  // Why the player's progress is not being kept at the moment, in a few words for the player
  // ("the disk is full"); empty while saves reach the file.
  std::string ProblemSaving() const;

  enum class ValueType { Bool = 0, Int = 1, String = 2, DateTime = 3 };
  static std::string_view TypeName(ValueType type);

 private:
  struct Impl;
  explicit KeyValueStore(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
