#include "engine/KeyValueStore.hpp"

#include <climits>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/Log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS key_values ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value"  // no declared type: values are kept exactly as saved
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM key_values WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO key_values (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM key_values WHERE key = ?1";

bool IsCorrupt(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data pointer, and a null pointer would bind NULL.
  const char* data = text.empty() ? "" : text.data();
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Puts a statement back for its next use, whatever path the caller leaves by.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    if (!statement_) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;
  // Hands the statement, still on its row, to the caller.
  sqlite3_stmt* Release() { return std::exchange(statement_, nullptr); }

 private:
  sqlite3_stmt* statement_;
};

// The integrity check reports one problem a line; the log wants one line, and not all of them.
std::string OneLine(const std::string& text) {
  constexpr std::size_t kMaxLength = 200;
  std::string line;
  for (char c : text) {
    if (line.size() >= kMaxLength) {
      line += "...";
      break;
    }
    if (c == '\n')
      line += "; ";
    else
      line += c;
  }
  return line;
}

std::string Quoted(const fs::path& path) {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) about "\"" + string + "\"".
  std::string quoted = "\"";
  quoted += path.string();
  quoted += '"';
  return quoted;
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

constexpr std::string_view kSideSuffixes[] = {"-wal", "-shm"};

bool AnyExists(const fs::path& path) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) return true;
  for (auto suffix : kSideSuffixes)
    if (fs::exists(fs::symlink_status(WithSuffix(path, suffix), ec))) return true;
  return false;
}

// Moves a bad store file and its journal side files to a name that is not taken yet.
// Returns the new name, or nothing (after an error line) when the move is not possible.
std::optional<fs::path> SetAside(const fs::path& file) {
  std::string base = ".corrupt-" + UtcStamp();
  fs::path aside;
  for (int attempt = 0;; ++attempt) {
    aside = WithSuffix(file, attempt == 0 ? base : base + "-" + std::to_string(attempt));
    if (!AnyExists(aside)) break;
  }
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    Log::Error("Key/value store " + Quoted(file) +
               " is not a database or is corrupt, and moving it to " + Quoted(aside) +
               " failed: " + ec.message());
    return std::nullopt;
  }
  for (auto suffix : kSideSuffixes) {
    fs::path side = WithSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(side, ec))) continue;
    fs::rename(side, WithSuffix(aside, suffix), ec);
    if (ec) {
      // A stale journal next to a fresh store would be read as part of it: don't create one.
      Log::Error("Key/value store " + Quoted(file) + ": moved the file to " + Quoted(aside) +
                 " but moving " + Quoted(side) + " failed: " + ec.message());
      return std::nullopt;
    }
  }
  return aside;
}

}  // namespace

void KeyValueStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::string_view KeyValueStore::TypeName(ValueType type) {
  switch (type) {
    case ValueType::Bool:
      return "bool";
    case ValueType::Int:
      return "int";
    case ValueType::String:
      return "string";
    case ValueType::DateTime:
      return "date-time";
  }
  return "unknown";
}

std::optional<KeyValueStore::Connection> KeyValueStore::Connect(const std::string& target,
                                                                ConnectError& error) {
  Connection connection;
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection.db.reset(raw);
  auto fail = [&](int code, std::string message) {
    if (connection.db) {
      // Closing must not touch a file we are giving up on: no checkpoint of its journal into
      // it, and the journal stays where it is.
      int on = 1;
      sqlite3_db_config(connection.db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_file_control(connection.db.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &on);
    }
    error.code = code;
    error.message = std::move(message);
    return std::nullopt;
  };
  auto failFromDb = [&](int code) {
    return fail(code, connection.db ? sqlite3_errmsg(connection.db.get()) : sqlite3_errstr(code));
  };
  if (rc != SQLITE_OK) return failFromDb(rc);
  sqlite3* db = connection.db.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);  // another copy of the game may hold the file for a moment

  auto prepare = [&](const char* sql, Statement& out) {
    sqlite3_stmt* statement = nullptr;
    int prc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    out.reset(statement);
    return prc;
  };

  // The first statement reads the file header: a file that is not a database shows up here.
  Statement journal;
  if ((rc = prepare("PRAGMA journal_mode=WAL", journal)) != SQLITE_OK) return failFromDb(rc);
  if ((rc = sqlite3_step(journal.get())) != SQLITE_ROW) return failFromDb(rc);
  std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
  journal.reset();
  if (mode != "wal" && mode != "memory")
    Log::Warning("Key/value store \"" + target + "\": WAL journal unavailable, using " + mode);

  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return failFromDb(rc);

  // A damaged page deep in the file would otherwise only show when its key is read.
  Statement check;
  if ((rc = prepare("PRAGMA quick_check", check)) != SQLITE_OK) return failFromDb(rc);
  if ((rc = sqlite3_step(check.get())) != SQLITE_ROW) return failFromDb(rc);
  std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  check.reset();
  if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + OneLine(verdict));

  if ((rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return failFromDb(rc);
  if ((rc = prepare(kSelect, connection.select)) != SQLITE_OK) return failFromDb(rc);
  if ((rc = prepare(kUpsert, connection.upsert)) != SQLITE_OK) return failFromDb(rc);
  if ((rc = prepare(kDelete, connection.remove)) != SQLITE_OK) return failFromDb(rc);
  if (sqlite3_db_readonly(db, "main") == 1)
    return fail(SQLITE_READONLY, "the file can only be opened read-only");
  return connection;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
  ConnectError error;
  if (auto connection = Connect(file.string(), error))
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(file, false, std::move(*connection)));

  if (IsCorrupt(error.code)) {
    if (auto aside = SetAside(file)) {
      Log::Error("Key/value store " + Quoted(file) + " is not a database or is corrupt (" +
                 error.message + "); moved it to " + Quoted(*aside) + " and started a fresh store");
      error = {};
      if (auto connection = Connect(file.string(), error))
        return std::unique_ptr<KeyValueStore>(
            new KeyValueStore(file, false, std::move(*connection)));
    }
  }
  if (error.code != SQLITE_OK)
    Log::Error("Key/value store " + Quoted(file) + " cannot be used (" + error.message +
               "); values are kept in memory for this run only");
  else
    Log::Error("Key/value store " + Quoted(file) + ": values are kept in memory for this run only");

  ConnectError memoryError;
  auto memory = Connect(":memory:", memoryError);
  if (!memory) {
    // Without even a memory store every load gives its default and every save is dropped.
    Log::Error("Key/value store: in-memory store failed too (" + memoryError.message +
               "); nothing will be saved");
    memory.emplace();
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(file, true, std::move(*memory)));
}

KeyValueStore::KeyValueStore(fs::path file, bool inMemory, Connection connection)
    : file_(std::move(file)), inMemory_(inMemory), connection_(std::move(connection)) {}

KeyValueStore::~KeyValueStore() = default;

const fs::path& KeyValueStore::File() const { return file_; }
bool KeyValueStore::InMemory() const { return inMemory_; }

void KeyValueStore::LogFailure(std::string_view what, std::string_view key, int rc) {
  Log::Error("Key/value store " + Quoted(file_) + ": " + std::string(what) + " \"" +
             std::string(key) + "\" failed: " + sqlite3_errmsg(connection_.db.get()) + " (code " +
             std::to_string(rc) + ")");
}

sqlite3_stmt* KeyValueStore::FindTyped(std::string_view key, ValueType wanted) {
  if (!connection_.db) return nullptr;
  sqlite3_stmt* statement = connection_.select.get();
  ResetOnExit reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return nullptr;
  if (rc != SQLITE_ROW) {
    LogFailure("loading", key, rc);
    return nullptr;
  }
  auto storedTypeText = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  std::string_view storedType = storedTypeText ? storedTypeText : "";
  int storage = sqlite3_column_type(statement, 1);
  bool storageFits =
      wanted == ValueType::String ? storage == SQLITE_TEXT : storage == SQLITE_INTEGER;
  if (storedType != TypeName(wanted) || !storageFits) {
    Log::Error("Key/value store " + Quoted(file_) + ": key \"" + std::string(key) +
               "\" is stored as " + std::string(storedType) + " but was loaded as " +
               std::string(TypeName(wanted)) + "; using the default");
    return nullptr;
  }
  if (wanted == ValueType::Int) {
    sqlite3_int64 value = sqlite3_column_int64(statement, 1);
    if (value < INT_MIN || value > INT_MAX) {
      Log::Error("Key/value store " + Quoted(file_) + ": key \"" + std::string(key) + "\" holds " +
                 std::to_string(value) + ", out of range for int; using the default");
      return nullptr;
    }
  }
  return reset.Release();
}

bool KeyValueStore::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!connection_.db) return false;
  sqlite3_stmt* statement = connection_.select.get();
  ResetOnExit reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) LogFailure("looking up", key, rc);
  return false;
}

bool KeyValueStore::LoadBool(std::string_view key, bool defaultValue) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* row = FindTyped(key, ValueType::Bool);
  if (!row) return defaultValue;
  ResetOnExit reset(row);
  return sqlite3_column_int64(row, 1) != 0;
}

int KeyValueStore::LoadInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* row = FindTyped(key, ValueType::Int);
  if (!row) return defaultValue;
  ResetOnExit reset(row);
  return static_cast<int>(sqlite3_column_int64(row, 1));
}

std::string KeyValueStore::LoadString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* row = FindTyped(key, ValueType::String);
  if (!row) return std::string(defaultValue);
  ResetOnExit reset(row);
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
  int size = sqlite3_column_bytes(row, 1);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

DateTime KeyValueStore::LoadDateTime(std::string_view key, DateTime defaultValue) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* row = FindTyped(key, ValueType::DateTime);
  if (!row) return defaultValue;
  ResetOnExit reset(row);
  std::chrono::microseconds sinceEpoch(sqlite3_column_int64(row, 1));
  return DateTime(std::chrono::duration_cast<DateTime::duration>(sinceEpoch));
}

sqlite3_stmt* KeyValueStore::BeginSave(std::string_view key, ValueType type) {
  if (!connection_.db) return nullptr;
  sqlite3_stmt* statement = connection_.upsert.get();
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = BindText(statement, 2, TypeName(type));
  if (rc != SQLITE_OK) {
    LogFailure("saving", key, rc);
    ResetOnExit reset(statement);
    return nullptr;
  }
  return statement;
}

void KeyValueStore::FinishSave(std::string_view key, int bindResult) {
  sqlite3_stmt* statement = connection_.upsert.get();
  ResetOnExit reset(statement);
  int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
  if (rc != SQLITE_DONE) LogFailure("saving", key, rc);
}

void KeyValueStore::SaveBool(std::string_view key, bool value) {
  std::lock_guard lock(mutex_);
  if (auto* statement = BeginSave(key, ValueType::Bool))
    FinishSave(key, sqlite3_bind_int64(statement, 3, value ? 1 : 0));
}

void KeyValueStore::SaveInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  if (auto* statement = BeginSave(key, ValueType::Int))
    FinishSave(key, sqlite3_bind_int64(statement, 3, value));
}

void KeyValueStore::SaveString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  if (auto* statement = BeginSave(key, ValueType::String))
    FinishSave(key, BindText(statement, 3, value));
}

void KeyValueStore::SaveDateTime(std::string_view key, DateTime value) {
  std::lock_guard lock(mutex_);
  auto sinceEpoch = std::chrono::floor<std::chrono::microseconds>(value.time_since_epoch());
  if (auto* statement = BeginSave(key, ValueType::DateTime))
    FinishSave(key, sqlite3_bind_int64(statement, 3, sinceEpoch.count()));
}

void KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!connection_.db) return;
  sqlite3_stmt* statement = connection_.remove.get();
  ResetOnExit reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) LogFailure("deleting", key, rc);
}

}  // namespace engine
