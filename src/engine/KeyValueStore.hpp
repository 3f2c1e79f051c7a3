#pragma once
// The player's persistent key/value store: one SQLite table of typed values (bool, int, string,
// date-time). Every save is one autocommit statement in a WAL journal with synchronous=FULL, so
// it is on disk when the call returns and a crash or kill never leaves a half-written store.
// A file that is not a store (or is corrupt) is moved aside, never overwritten, and the game
// starts again with defaults.
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using DateTime = std::chrono::system_clock::time_point;

class KeyValueStore {
 public:
  // Opens or creates the store file. Never throws for a bad file: a corrupt one is set aside and
  // a fresh store is created in its place; if no file can be used at all, the store lives in
  // memory for this run (and says so in the log).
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
  void SaveBool(std::string_view key, bool value);
  void SaveInt(std::string_view key, int value);
  void SaveString(std::string_view key, std::string_view value);
  void SaveDateTime(std::string_view key, DateTime value);
  void DeleteKey(std::string_view key);

  // The file asked for at Open (even when the store fell back to memory).
  const std::filesystem::path& File() const;
  // True when no file could be used and values last only for this run.
  bool InMemory() const;

  enum class ValueType { Bool = 0, Int = 1, String = 2, DateTime = 3 };
  static std::string_view TypeName(ValueType type);

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  struct Connection {
    Db db;
    Statement select;
    Statement upsert;
    Statement remove;
  };
  struct ConnectError {
    int code = SQLITE_OK;
    std::string message;
  };

  KeyValueStore(std::filesystem::path file, bool inMemory, Connection connection);
  static std::optional<Connection> Connect(const std::string& target, ConnectError& error);

  // Steps the select for the key. Returns the statement sitting on the key's row when it holds a
  // value of the wanted type (the caller reads it and resets), else nullptr after logging why.
  sqlite3_stmt* FindTyped(std::string_view key, ValueType wanted);
  // Binds the key and the type of a save; the caller binds the value (?3) and hands the result
  // of that bind to FinishSave, which runs the statement.
  sqlite3_stmt* BeginSave(std::string_view key, ValueType type);
  void FinishSave(std::string_view key, int bindResult);
  void LogFailure(std::string_view what, std::string_view key, int rc);

  std::filesystem::path file_;
  bool inMemory_;
  std::mutex mutex_;  // the statements are shared; one call at a time
  Connection connection_;
};

}  // namespace engine
