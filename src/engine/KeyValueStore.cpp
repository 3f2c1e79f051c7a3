#include "engine/KeyValueStore.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool AnyExists(const fs::path& path) {
  if (Exists(path)) return true;
  for (auto suffix : kSideSuffixes)
    if (Exists(WithSuffix(path, suffix))) return true;
  return false;
}

// The journal side files that stood beside a store before an open touched it, so the ones the
// open made can be taken away again: they are not ours to leave beside a file we give up on.
class SideFiles {
 public:
  explicit SideFiles(const fs::path& file) : file_(file) {
    for (std::size_t i = 0; i < std::size(kSideSuffixes); ++i)
      had_[i] = Exists(WithSuffix(file_, kSideSuffixes[i]));
  }
  bool HadWal() const { return had_[0]; }
  void RemoveNew() const {
    std::error_code ec;
    for (std::size_t i = 0; i < std::size(kSideSuffixes); ++i)
      if (!had_[i]) fs::remove(WithSuffix(file_, kSideSuffixes[i]), ec);
  }

 private:
  fs::path file_;
  bool had_[std::size(kSideSuffixes)] = {};
};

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

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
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
  int systemErrno = 0;
  std::string message;
};

// A few words for the player on why saving fails; the log line carries SQLite's own reason.
std::string PlayerReason(int rc, int systemErrno) {
  if (rc == SQLITE_READONLY_DIRECTORY) return "the save folder cannot be written";
  switch (systemErrno) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EFBIG:
      return "the save file cannot grow any larger";
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return "the save folder cannot be written";
    default:
      break;
  }
  switch (rc & 0xff) {
    case SQLITE_READONLY:
      return "the save file is read-only";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "the save folder cannot be written";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another copy of the game is using the save file";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return "the save file is damaged";
    default:
      return "the save file cannot be written";
  }
}

// The player's data is theirs alone: no group or other bits on the store or its journal. The
// journal files take the store file's mode when SQLite creates them. True when it made the file.
bool KeepPrivate(const fs::path& file) {
  std::string name = file.string();
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);  // an empty file is an empty store to SQLite
    return true;
  }
  // Already there (or it cannot be made: SQLite then reports why). Narrow what is too open.
  for (std::string_view suffix : {std::string_view(), kSideSuffixes[0], kSideSuffixes[1]}) {
    std::string path = name + std::string(suffix);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if ((info.st_mode & 077) == 0 || info.st_uid != ::geteuid()) continue;
    if (::chmod(path.c_str(), info.st_mode & 0700) != 0)
      Log::Warning("Key/value store " + Quoted(path) + ": could not make it private: " +
                   std::error_code(errno, std::generic_category()).message());
  }
  return false;
}

// A file: URI for SQLite with the path percent-encoded, so no character of it reads as a query.
std::string FileUri(const fs::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

std::string Joined(const std::vector<std::string>& keys) {
  std::string text;
  for (const auto& key : keys) {
    if (!text.empty()) text += ", ";
    text += '"';
    text += key;
    text += '"';
  }
  return text;
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  out.reset(statement);
  return rc;
}

// The table and the statements every call uses, on a connection that is open and checked.
int PrepareStatements(Connection& connection) {
  sqlite3* db = connection.db.get();
  int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = Prepare(db, kSelect, connection.select);
  if (rc == SQLITE_OK) rc = Prepare(db, kUpsert, connection.upsert);
  if (rc == SQLITE_OK) rc = Prepare(db, kDelete, connection.remove);
  return rc;
}

// PRAGMA quick_check's verdict: "ok", or what is wrong (or why it could not run).
std::string QuickCheck(sqlite3* db, int& rc) {
  Statement check;
  if ((rc = Prepare(db, "PRAGMA quick_check", check)) != SQLITE_OK) return sqlite3_errmsg(db);
  if ((rc = sqlite3_step(check.get())) != SQLITE_ROW) return sqlite3_errmsg(db);
  rc = SQLITE_OK;
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  return text ? text : "";
}

// Puts the store's saves on the disk off the main thread. A save writes its journal frames
// into the system's cache (there a kill cannot lose them) and asks for a sync; this thread then
// flushes the journal to the disk, so a power cut costs at most the saves of the last moment,
// and it folds the journal back into the store now and then. Nothing here touches the main
// connection: the thread has a connection of its own for the folding.
class StoreDiskSync {
 public:
  static constexpr int kCheckpointEvery = 64;  // syncs between two foldings of the journal

  StoreDiskSync(const fs::path& file, sqlite3* checkpointDb)
      : journal_(WithSuffix(file, "-wal")),
        folder_(file.parent_path().empty() ? fs::path(".") : file.parent_path()),
        checkpointDb_(checkpointDb) {
    thread_ = std::thread([this] { Loop(); });
  }
  ~StoreDiskSync() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();  // what was asked for is synced first
    if (checkpointDb_) sqlite3_close_v2(checkpointDb_);
  }
  StoreDiskSync(const StoreDiskSync&) = delete;
  StoreDiskSync& operator=(const StoreDiskSync&) = delete;

  void Request() {
    {
      std::lock_guard lock(mutex_);
      ++requested_;
    }
    wake_.notify_all();
  }
  // Returns once every sync asked for so far is done.
  void Flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = requested_;
    done_.wait(lock, [&] { return synced_ >= target; });
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || requested_ > synced_; });
      if (requested_ == synced_) break;  // stopping, and nothing is left
      const std::uint64_t target = requested_;
      lock.unlock();
      SyncNow();
      lock.lock();
      synced_ = target;
      done_.notify_all();
    }
  }

  void SyncNow() {
    const int fd = ::open(journal_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      ::fdatasync(fd);
      ::close(fd);
    }
    if (!folderSynced_) {
      // The journal's own entry in the folder, once.
      const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
      }
      folderSynced_ = true;
    }
    if (checkpointDb_ && ++sinceCheckpoint_ >= kCheckpointEvery) {
      sinceCheckpoint_ = 0;
      // Passive: never waits for the game's connection, and never makes it wait.
      sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                nullptr);
    }
  }

  const fs::path journal_;
  const fs::path folder_;
  sqlite3* checkpointDb_;  // this thread's alone once it runs
  bool folderSynced_ = false;
  int sinceCheckpoint_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::uint64_t requested_ = 0, synced_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

// A second connection to the store's file for folding its journal back on the sync thread;
// null when it cannot be had (the game's connection then folds the journal itself).
sqlite3* OpenCheckpointConnection(const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

}  // namespace

struct KeyValueStore::Impl {
  fs::path file;
  bool inMemory = false;
  std::string memoryReason;      // why values stay in memory, for the player
  std::string lastWriteProblem;  // of the last write that failed; a write that works clears it
  std::recursive_mutex mutex;    // the statements are shared: one call, or one batch, at a time
  Connection connection;
  int batchDepth = 0;
  bool batchFailed = false;
  std::vector<std::string> batchKeys;
  // Declared after the connection, so it stops (and syncs what is left) before that closes.
  std::unique_ptr<StoreDiskSync> diskSync;

  static std::optional<Connection> Connect(const std::string& target, bool file,
                                           ConnectError& error);
  static std::optional<Connection> CopyIntoMemory(const fs::path& file, ConnectError& error);

  sqlite3* Handle() const { return connection.db.get(); }
  void LogFailure(std::string_view what, std::string_view key, int rc);
  // Keeps track of whether writes reach the file; returns ok.
  bool NoteWrite(bool ok, int rc);
  // Steps the select for the key. Returns the statement sitting on the key's row when it holds
  // a value of the wanted type (the caller reads it and resets), else nullptr after logging why.
  sqlite3_stmt* FindTyped(std::string_view key, ValueType wanted);
  // Binds the key and the type of a save; the caller binds the value (?3) and hands the result
  // of that bind to FinishSave, which runs the statement.
  sqlite3_stmt* BeginSave(std::string_view key, ValueType type);
  bool FinishSave(std::string_view key, int bindResult);
  // A write inside a batch that already failed is not tried: the batch keeps nothing.
  bool WriteSkipped(std::string_view key);
  void BeginBatch();
  bool EndBatch(bool commit);
};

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

std::optional<Connection> KeyValueStore::Impl::Connect(const std::string& target, bool file,
                                                       ConnectError& error) {
  Connection connection;
  const fs::path path = target;
  const bool madeFile = file && KeepPrivate(path);
  const SideFiles side(path);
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
      error.systemErrno = sqlite3_system_errno(connection.db.get());
    }
    error.code = code;
    error.message = std::move(message);
    const int primary = code & 0xff;
    if (!file || IsCorrupt(code) || primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
      return std::nullopt;
    // Nothing of a try that failed stays behind (a busy file is another copy's, and a corrupt
    // one's journal goes aside with it).
    connection = {};
    side.RemoveNew();
    std::error_code ec;
    if (madeFile && fs::file_size(path, ec) == 0 && !ec) fs::remove(path, ec);
    return std::nullopt;
  };
  auto failFromDb = [&](int code) {
    return fail(code, connection.db ? sqlite3_errmsg(connection.db.get()) : sqlite3_errstr(code));
  };
  if (rc != SQLITE_OK) return failFromDb(rc);
  sqlite3* db = connection.db.get();
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);  // another copy of the game may hold the file for a moment
  // Told before any statement runs: reading a WAL store would make its journal files, with the
  // read-only file's own mode, and they would be left behind.
  if (sqlite3_db_readonly(db, "main") == 1)
    return fail(SQLITE_READONLY, "the file can only be opened read-only");

  // The first statement reads the file header: a file that is not a database shows up here.
  Statement journal;
  if ((rc = Prepare(db, "PRAGMA journal_mode=WAL", journal)) != SQLITE_OK) return failFromDb(rc);
  if ((rc = sqlite3_step(journal.get())) != SQLITE_ROW) return failFromDb(rc);
  std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
  journal.reset();
  if (mode != "wal" && mode != "memory")
    Log::Warning("Key/value store \"" + target + "\": WAL journal unavailable, using " + mode);

  // A commit goes as far as the system's cache (a kill cannot undo it); the sync thread puts it
  // on the disk. The journal keeps the file whole whatever happens.
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return failFromDb(rc);

  // A damaged page deep in the file would otherwise only show when its key is read.
  std::string verdict = QuickCheck(db, rc);
  if (rc != SQLITE_OK) return failFromDb(rc);
  if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + OneLine(verdict));

  if ((rc = PrepareStatements(connection)) != SQLITE_OK) return failFromDb(rc);
  return connection;
}

// Reads a store that cannot be written into a store in memory, changing nothing on disk. A
// journal left by a kill holds the latest saves, so it is read too where it can be; without
// one the file alone is the whole store and is opened as immutable (no journal files made).
std::optional<Connection> KeyValueStore::Impl::CopyIntoMemory(const fs::path& file,
                                                              ConnectError& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;  // nothing to read
  const fs::path wal = WithSuffix(file, kSideSuffixes[0]);
  const SideFiles side(file);
  std::vector<std::string_view> ways;
  if (side.HadWal()) ways.push_back("mode=ro");
  ways.push_back("immutable=1");

  std::optional<Connection> copy;
  for (std::size_t i = 0; i < ways.size() && !copy; ++i) {
    Db source;
    Connection memory;
    auto failed = [&](sqlite3* db, int code) {
      error.code = code;
      error.systemErrno = db ? sqlite3_system_errno(db) : 0;
      error.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    };
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(FileUri(file, ways[i]).c_str(), &raw,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    source.reset(raw);
    if (rc != SQLITE_OK) {
      failed(source.get(), rc);
      continue;
    }
    sqlite3_extended_result_codes(source.get(), 1);
    sqlite3_busy_timeout(source.get(), 2000);
    raw = nullptr;
    rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr);
    memory.db.reset(raw);
    if (rc != SQLITE_OK) {
      failed(memory.db.get(), rc);
      break;
    }
    sqlite3_extended_result_codes(memory.db.get(), 1);
    // The in-memory target must have the source's page size, or the backup refuses it.
    Statement pageSize;
    rc = Prepare(source.get(), "PRAGMA page_size", pageSize);
    if (rc == SQLITE_OK) rc = sqlite3_step(pageSize.get());
    if (rc != SQLITE_ROW) {
      failed(source.get(), rc);
      continue;
    }
    const std::string setPageSize =
        "PRAGMA page_size=" + std::to_string(sqlite3_column_int64(pageSize.get(), 0));
    pageSize.reset();
    if ((rc = sqlite3_exec(memory.db.get(), setPageSize.c_str(), nullptr, nullptr, nullptr)) !=
        SQLITE_OK) {
      failed(memory.db.get(), rc);
      break;
    }
    sqlite3_backup* backup = sqlite3_backup_init(memory.db.get(), "main", source.get(), "main");
    if (!backup) {
      failed(memory.db.get(), sqlite3_extended_errcode(memory.db.get()));
      continue;
    }
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
      failed(source.get(), rc);
      continue;
    }
    source.reset();
    std::string verdict = QuickCheck(memory.db.get(), rc);
    if (rc == SQLITE_OK && verdict != "ok") {
      error.code = SQLITE_CORRUPT;
      error.message = "integrity check: " + OneLine(verdict);
      break;
    }
    if (rc == SQLITE_OK) rc = PrepareStatements(memory);
    if (rc != SQLITE_OK) {
      failed(memory.db.get(), rc);
      break;
    }
    if (i > 0)
      Log::Error("Key/value store " + Quoted(file) + ": its journal " + Quoted(wal) +
                 " could not be read (" + error.message + "); the latest saves may be missing");
    error = {};
    copy = std::move(memory);
  }
  // Reading may have made journal files beside a file that is not ours to change.
  side.RemoveNew();
  return copy;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  auto make = [&](Connection connection, std::string memoryReason) {
    impl->connection = std::move(connection);
    impl->inMemory = !memoryReason.empty();
    impl->memoryReason = std::move(memoryReason);
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
  };
  // The file's store: its saves reach the disk through the sync thread.
  auto makeOnFile = [&](Connection connection) {
    sqlite3* checkpoint = OpenCheckpointConnection(file);
    if (checkpoint)
      sqlite3_exec(connection.db.get(), "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    impl->diskSync = std::make_unique<StoreDiskSync>(file, checkpoint);
    return make(std::move(connection), "");
  };

  ConnectError error;
  if (auto connection = Impl::Connect(file.string(), true, error))
    return makeOnFile(std::move(*connection));

  std::string reason = PlayerReason(error.code, error.systemErrno);
  if (IsCorrupt(error.code)) {
    if (auto aside = SetAside(file)) {
      Log::Error("Key/value store " + Quoted(file) + " is not a database or is corrupt (" +
                 error.message + "); moved it to " + Quoted(*aside) + " and started a fresh store");
      error = {};
      if (auto connection = Impl::Connect(file.string(), true, error))
        return makeOnFile(std::move(*connection));
      reason = PlayerReason(error.code, error.systemErrno);
    }
  } else if (error.code != SQLITE_OK) {
    // The file cannot be written, but what it holds is the player's: play on a copy of it.
    ConnectError copyError;
    if (auto copy = Impl::CopyIntoMemory(file, copyError)) {
      Log::Error("Key/value store " + Quoted(file) + " cannot be written (" + error.message +
                 "); playing on a copy of what it holds, kept in memory for this run only");
      return make(std::move(*copy), reason);
    }
    if (copyError.code != SQLITE_OK)
      error.message += "; reading it failed too: " + copyError.message;
  }
  if (error.code != SQLITE_OK)
    Log::Error("Key/value store " + Quoted(file) + " cannot be used (" + error.message +
               "); values are kept in memory for this run only");
  else
    Log::Error("Key/value store " + Quoted(file) + ": values are kept in memory for this run only");

  ConnectError memoryError;
  auto memory = Impl::Connect(":memory:", false, memoryError);
  if (!memory) {
    // Without even a memory store every load gives its default and every save is dropped.
    Log::Error("Key/value store: in-memory store failed too (" + memoryError.message +
               "); nothing will be saved");
    memory.emplace();
  }
  return make(std::move(*memory), reason);
}

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::Flush() {
  if (impl_->diskSync) impl_->diskSync->Flush();
}

const fs::path& KeyValueStore::File() const { return impl_->file; }
bool KeyValueStore::InMemory() const { return impl_->inMemory; }

std::string KeyValueStore::ProblemSaving() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->inMemory ? impl_->memoryReason : impl_->lastWriteProblem;
}

void KeyValueStore::Impl::LogFailure(std::string_view what, std::string_view key, int rc) {
  Log::Error("Key/value store " + Quoted(file) + ": " + std::string(what) + " \"" +
             std::string(key) + "\" failed: " + sqlite3_errmsg(Handle()) + " (code " +
             std::to_string(rc) + ")");
}

bool KeyValueStore::Impl::NoteWrite(bool ok, int rc) {
  if (ok) {
    if (batchDepth == 0) {
      lastWriteProblem.clear();
      if (diskSync) diskSync->Request();  // a save outside a batch, or a batch, is complete
    }
    return true;
  }
  lastWriteProblem = PlayerReason(rc, sqlite3_system_errno(Handle()));
  if (batchDepth > 0) batchFailed = true;
  return false;
}

bool KeyValueStore::Impl::WriteSkipped(std::string_view key) {
  if (batchDepth == 0) return false;
  batchKeys.emplace_back(key);
  return batchFailed;
}

sqlite3_stmt* KeyValueStore::Impl::FindTyped(std::string_view key, ValueType wanted) {
  if (!Handle()) return nullptr;
  sqlite3_stmt* statement = connection.select.get();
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
    Log::Error("Key/value store " + Quoted(file) + ": key \"" + std::string(key) +
               "\" is stored as " + std::string(storedType) + " but was loaded as " +
               std::string(TypeName(wanted)) + "; using the default");
    return nullptr;
  }
  if (wanted == ValueType::Int) {
    sqlite3_int64 value = sqlite3_column_int64(statement, 1);
    if (value < INT_MIN || value > INT_MAX) {
      Log::Error("Key/value store " + Quoted(file) + ": key \"" + std::string(key) + "\" holds " +
                 std::to_string(value) + ", out of range for int; using the default");
      return nullptr;
    }
  }
  return reset.Release();
}

bool KeyValueStore::HasKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->Handle()) return false;
  sqlite3_stmt* statement = impl_->connection.select.get();
  ResetOnExit reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) impl_->LogFailure("looking up", key, rc);
  return false;
}

bool KeyValueStore::LoadBool(std::string_view key, bool defaultValue) {
  std::lock_guard lock(impl_->mutex);
  sqlite3_stmt* row = impl_->FindTyped(key, ValueType::Bool);
  if (!row) return defaultValue;
  ResetOnExit reset(row);
  return sqlite3_column_int64(row, 1) != 0;
}

int KeyValueStore::LoadInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(impl_->mutex);
  sqlite3_stmt* row = impl_->FindTyped(key, ValueType::Int);
  if (!row) return defaultValue;
  ResetOnExit reset(row);
  return static_cast<int>(sqlite3_column_int64(row, 1));
}

std::string KeyValueStore::LoadString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(impl_->mutex);
  sqlite3_stmt* row = impl_->FindTyped(key, ValueType::String);
  if (!row) return std::string(defaultValue);
  ResetOnExit reset(row);
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
  int size = sqlite3_column_bytes(row, 1);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

DateTime KeyValueStore::LoadDateTime(std::string_view key, DateTime defaultValue) {
  std::lock_guard lock(impl_->mutex);
  sqlite3_stmt* row = impl_->FindTyped(key, ValueType::DateTime);
  if (!row) return defaultValue;
  ResetOnExit reset(row);
  std::chrono::microseconds sinceEpoch(sqlite3_column_int64(row, 1));
  return DateTime(std::chrono::duration_cast<DateTime::duration>(sinceEpoch));
}

sqlite3_stmt* KeyValueStore::Impl::BeginSave(std::string_view key, ValueType type) {
  if (!Handle() || WriteSkipped(key)) return nullptr;
  sqlite3_stmt* statement = connection.upsert.get();
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = BindText(statement, 2, TypeName(type));
  if (rc != SQLITE_OK) {
    LogFailure("saving", key, rc);
    NoteWrite(false, rc);
    ResetOnExit reset(statement);
    return nullptr;
  }
  return statement;
}

bool KeyValueStore::Impl::FinishSave(std::string_view key, int bindResult) {
  sqlite3_stmt* statement = connection.upsert.get();
  ResetOnExit reset(statement);
  int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
  if (rc != SQLITE_DONE) LogFailure("saving", key, rc);
  return NoteWrite(rc == SQLITE_DONE, rc);
}

bool KeyValueStore::SaveBool(std::string_view key, bool value) {
  std::lock_guard lock(impl_->mutex);
  auto* statement = impl_->BeginSave(key, ValueType::Bool);
  return statement && impl_->FinishSave(key, sqlite3_bind_int64(statement, 3, value ? 1 : 0));
}

bool KeyValueStore::SaveInt(std::string_view key, int value) {
  std::lock_guard lock(impl_->mutex);
  auto* statement = impl_->BeginSave(key, ValueType::Int);
  return statement && impl_->FinishSave(key, sqlite3_bind_int64(statement, 3, value));
}

bool KeyValueStore::SaveString(std::string_view key, std::string_view value) {
  std::lock_guard lock(impl_->mutex);
  auto* statement = impl_->BeginSave(key, ValueType::String);
  return statement && impl_->FinishSave(key, BindText(statement, 3, value));
}

bool KeyValueStore::SaveDateTime(std::string_view key, DateTime value) {
  std::lock_guard lock(impl_->mutex);
  auto sinceEpoch = std::chrono::floor<std::chrono::microseconds>(value.time_since_epoch());
  auto* statement = impl_->BeginSave(key, ValueType::DateTime);
  return statement && impl_->FinishSave(key, sqlite3_bind_int64(statement, 3, sinceEpoch.count()));
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->Handle() || impl_->WriteSkipped(key)) return false;
  sqlite3_stmt* statement = impl_->connection.remove.get();
  ResetOnExit reset(statement);
  int rc = BindText(statement, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) impl_->LogFailure("deleting", key, rc);
  return impl_->NoteWrite(rc == SQLITE_DONE, rc);
}

// ---- batches ----------------------------------------------------------------------------------

void KeyValueStore::Impl::BeginBatch() {
  mutex.lock();  // held until the batch ends: no other thread's save lands inside it
  if (batchDepth++ > 0) return;
  batchFailed = false;
  batchKeys.clear();
  if (!Handle()) {
    batchFailed = true;
    return;
  }
  // IMMEDIATE: the write lock is taken now, so a busy file fails here rather than half-way.
  int rc = sqlite3_exec(Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("Key/value store " + Quoted(file) + ": starting a batch of saves failed: " +
               sqlite3_errmsg(Handle()) + " (code " + std::to_string(rc) + ")");
    NoteWrite(false, rc);
  }
}

bool KeyValueStore::Impl::EndBatch(bool commit) {
  std::unique_lock lock(mutex, std::adopt_lock);
  if (!commit) batchFailed = true;
  if (--batchDepth > 0) return !batchFailed;
  bool kept = false;
  if (!Handle()) {
    // No store at all: already said at open.
  } else if (batchFailed) {
    if (!batchKeys.empty())
      Log::Error("Key/value store " + Quoted(file) + ": none of the batch's saves (" +
                 Joined(batchKeys) + ") were kept" +
                 (commit ? "" : ": an exception left the batch before it committed"));
  } else {
    int rc = sqlite3_exec(Handle(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
      Log::Error("Key/value store " + Quoted(file) + ": committing the batch of saves (" +
                 Joined(batchKeys) + ") failed: " + sqlite3_errmsg(Handle()) + " (code " +
                 std::to_string(rc) + "); none of them were kept");
    kept = rc == SQLITE_OK;
    batchDepth = 0;  // NoteWrite reads it: a commit is a write outside any batch
    NoteWrite(kept, rc);
  }
  // A failed commit may leave the transaction open; nothing of it may stay.
  if (Handle() && sqlite3_get_autocommit(Handle()) == 0)
    sqlite3_exec(Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  batchDepth = 0;
  batchFailed = false;
  batchKeys.clear();
  return kept;
}

KeyValueStore::Batch::Batch(KeyValueStore* store)
    : store_(store), uncaughtAtStart_(std::uncaught_exceptions()) {
  if (store_) store_->impl_->BeginBatch();
}

KeyValueStore::Batch::~Batch() {
  if (!store_ || finished_) return;
  store_->impl_->EndBatch(std::uncaught_exceptions() <= uncaughtAtStart_);
}

bool KeyValueStore::Batch::Commit() {
  if (finished_) return committed_;
  finished_ = true;
  committed_ = store_ && store_->impl_->EndBatch(true);
  return committed_;
}

}  // namespace engine
