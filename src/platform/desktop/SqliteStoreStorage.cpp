#include "platform/desktop/SqliteStoreStorage.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.hpp"

namespace desktop {
namespace fs = std::filesystem;
using engine::Log;
using engine::platform::StoreChange;
using engine::platform::StoredValue;

namespace {

// The layout this game writes (PRAGMA user_version): a store with a higher one is only read.
constexpr sqlite3_int64 kStoreVersion = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS key_values ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value"  // no declared type: values are kept exactly as saved
    ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM key_values";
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
  Statement upsert;
  Statement remove;
};

struct ConnectError {
  int code = SQLITE_OK;
  int systemErrno = 0;
  std::string message;
  bool newer = false;  // the store was made by a newer game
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

fs::path GoodCopy(const fs::path& file, int n) {
  return WithSuffix(file, ".good-" + std::to_string(n));
}

bool SyncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fdatasync(fd) == 0;
  ::close(fd);
  return synced;
}

// Copies the store, as the source connection sees it, to its newest good copy, the one before
// turned round to the older name. The copy is one whole file, the owner's alone, on the disk
// before it replaces the last one; a store that is not whole is not copied over a good one.
bool MakeGoodCopy(sqlite3* source, const fs::path& file) {
  const fs::path fresh = WithSuffix(file, ".good-new");
  std::error_code ec;
  fs::remove(fresh, ec);  // a link there goes, never what it points at
  auto fail = [&](const std::string& why) {
    Log::Warning("Key/value store " + Quoted(file) + ": keeping a good copy failed: " + why);
    fs::remove(fresh, ec);
    return false;
  };
  if (!KeepPrivate(fresh)) return fail(Quoted(fresh) + " cannot be made");
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  Db target(raw);
  if (rc != SQLITE_OK) return fail(sqlite3_errstr(rc));
  // The copy is synced once, whole, below, and only then takes the good copy's name.
  sqlite3_exec(target.get(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  sqlite3_backup* backup = sqlite3_backup_init(target.get(), "main", source, "main");
  if (!backup) return fail(sqlite3_errmsg(target.get()));
  rc = sqlite3_backup_step(backup, -1);  // all of it in one step: one consistent snapshot
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return fail(sqlite3_errstr(rc));
  rc = sqlite3_exec(target.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  std::string verdict = rc == SQLITE_OK ? QuickCheck(target.get(), rc) : "";
  if (rc != SQLITE_OK) return fail(sqlite3_errmsg(target.get()));
  if (verdict != "ok") return fail("the store is not whole: " + OneLine(verdict));
  target.reset();
  SideFiles(fresh).RemoveNew();
  if (!SyncFile(fresh)) return fail("it cannot be put on the disk");
  if (Exists(GoodCopy(file, 1))) fs::rename(GoodCopy(file, 1), GoodCopy(file, 2), ec);
  fs::rename(fresh, GoodCopy(file, 1), ec);
  if (ec) return fail(ec.message());
  return true;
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
      : file_(file),
        journal_(WithSuffix(file, "-wal")),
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
  // Good copies are made here too, from this thread's connection, when it has one.
  bool CanCopy() const { return checkpointDb_ != nullptr; }
  // A good copy of the store as it is once the syncs asked for so far are done.
  void RequestCopy() {
    {
      std::lock_guard lock(mutex_);
      copyAt_ = ++requested_;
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
      const bool copy = copyAt_ > synced_ && copyAt_ <= target;
      lock.unlock();
      SyncNow();
      if (copy) MakeGoodCopy(checkpointDb_, file_);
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

  const fs::path file_;
  const fs::path journal_;
  const fs::path folder_;
  sqlite3* checkpointDb_;  // this thread's alone once it runs
  bool folderSynced_ = false;
  int sinceCheckpoint_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::uint64_t requested_ = 0, synced_ = 0;
  std::uint64_t copyAt_ = 0;  // the request after which a good copy is wanted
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

std::optional<Connection> Connect(const fs::path& path, ConnectError& error) {
  Connection connection;
  const std::string target = path.string();
  const bool madeFile = KeepPrivate(path);
  const SideFiles side(path);
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(target.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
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
    if (IsCorrupt(code) || primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return std::nullopt;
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

  // The first statement reads the file header: a file that is not a database shows up here. A
  // store made by a newer game may hold what this one cannot keep: it is only read.
  Statement version;
  if ((rc = Prepare(db, "PRAGMA user_version", version)) != SQLITE_OK) return failFromDb(rc);
  if ((rc = sqlite3_step(version.get())) != SQLITE_ROW) return failFromDb(rc);
  const sqlite3_int64 storeVersion = sqlite3_column_int64(version.get(), 0);
  version.reset();
  if (storeVersion > kStoreVersion) {
    error.newer = true;
    return fail(SQLITE_READONLY, "it was made by a newer version of the game (store version " +
                                     std::to_string(storeVersion) + ", this game's " +
                                     std::to_string(kStoreVersion) + ")");
  }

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
  if (storeVersion < kStoreVersion) {
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(kStoreVersion);
    if ((rc = sqlite3_exec(db, setVersion.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK)
      return failFromDb(rc);
  }
  return connection;
}

// Reads a store that cannot be written into a store in memory, changing nothing on disk. A
// journal left by a kill holds the latest saves, so it is read too where it can be; without
// one the file alone is the whole store and is opened as immutable (no journal files made).
std::optional<Connection> CopyIntoMemory(const fs::path& file, ConnectError& error) {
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
    int rc =
        sqlite3_open_v2(FileUri(file, ways[i]).c_str(), &raw,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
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

using Rows = std::vector<std::pair<std::string, StoredValue>>;

// Reads every row of the table it can, in the table's order; stops at the first that cannot be
// read. True when it read them all.
bool ReadRows(sqlite3* db, Rows& rows, std::string& error) {
  Statement all;
  int rc = Prepare(db, kSelectAll, all);
  while (rc == SQLITE_OK && (rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    auto key = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
    auto type = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 1));
    if (!key) continue;
    StoredValue value;
    value.type = type ? type : "";
    switch (sqlite3_column_type(all.get(), 2)) {
      case SQLITE_INTEGER:
        value.form = StoredValue::Form::Number;
        value.number = sqlite3_column_int64(all.get(), 2);
        break;
      case SQLITE_TEXT: {
        value.form = StoredValue::Form::Text;
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 2));
        value.text.assign(text ? text : "",
                          static_cast<std::size_t>(sqlite3_column_bytes(all.get(), 2)));
        break;
      }
      default:
        value.form = StoredValue::Form::Other;
        break;
    }
    rows.emplace_back(key, std::move(value));
    rc = SQLITE_OK;
  }
  if (rc == SQLITE_DONE) return true;
  error = sqlite3_errmsg(db);
  return false;
}

// What a file of the store is, when it is there and not a plain file: the store keeps to
// regular files of its own folder and never follows a link out of it.
std::optional<std::string> NotRegularFile(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (S_ISDIR(info.st_mode)) return "a folder";
  return "not a regular file";
}

// Opens a store file for reading only, changing nothing beside it (no journal files made).
Db OpenForReading(const fs::path& file) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &raw,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) return nullptr;
  sqlite3_extended_result_codes(db.get(), 1);
  return db;
}

// Reads on past a file shorter than its header says (a truncated store) as far as it goes;
// the connection is read-only, so nothing of the damaged file is changed.
void ReadPastDamage(sqlite3* db) {
  sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
}

// Whatever rows of a damaged store can still be read, its journal's newer saves too when they
// can be; none when it is not a store at all.
Rows ReadWhatCanBeRead(const fs::path& file) {
  Rows rows;
  std::string ignored;
  const SideFiles side(file);
  if (side.HadWal()) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(FileUri(file, "mode=ro").c_str(), &raw,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK) {
      Db db(raw);
      ReadPastDamage(db.get());
      ReadRows(db.get(), rows, ignored);
    } else {
      sqlite3_close_v2(raw);
    }
    side.RemoveNew();
    if (!rows.empty()) return rows;
  }
  if (Db db = OpenForReading(file)) {
    ReadPastDamage(db.get());
    ReadRows(db.get(), rows, ignored);
  }
  return rows;
}

// A last good copy, read whole, or nothing when it is missing or not whole.
std::optional<Rows> ReadGoodCopy(const fs::path& copy) {
  if (NotRegularFile(copy) || !Exists(copy)) return std::nullopt;
  Db db = OpenForReading(copy);
  if (!db) return std::nullopt;
  int rc = SQLITE_OK;
  if (QuickCheck(db.get(), rc) != "ok" || rc != SQLITE_OK) return std::nullopt;
  Rows rows;
  std::string error;
  if (!ReadRows(db.get(), rows, error)) return std::nullopt;
  return rows;
}

std::chrono::system_clock::time_point ModifiedAt(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec) +
                                               std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

// The store locks this process holds, one a lock file however many stores of this process use
// it: the lock keeps a second copy of the game out, and one copy is one process (a store opened
// again in the same run, to start over on the file, shares it).
class HeldLocks {
 public:
  // A descriptor holding the lock of lockFile, or -1: then lockedOut says whether another copy
  // of the game holds it (else no lock can be had there, and the store says for itself whether
  // it can be written).
  static int Take(const fs::path& lockFile, bool& lockedOut) {
    lockedOut = false;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      Log::Warning("Key/value store lock " + Quoted(lockFile) +
                   " cannot be made: " + std::error_code(errno, std::generic_category()).message());
      return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      ::close(fd);
      return -1;
    }
    std::lock_guard lock(Mutex());
    for (auto& held : Held())
      if (held.device == info.st_dev && held.inode == info.st_ino) {
        ::close(fd);
        ++held.users;
        return held.fd;
      }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK)
        lockedOut = true;
      else
        Log::Warning("Key/value store lock " + Quoted(lockFile) + " cannot be taken: " +
                     std::error_code(error, std::generic_category()).message());
      return -1;
    }
    Held().push_back({info.st_dev, info.st_ino, fd, 1});
    return fd;
  }
  static void Let(int fd) {
    std::lock_guard lock(Mutex());
    auto& held = Held();
    for (auto it = held.begin(); it != held.end(); ++it)
      if (it->fd == fd) {
        if (--it->users == 0) {
          ::close(fd);  // the lock goes with it
          held.erase(it);
        }
        return;
      }
  }

 private:
  struct Entry {
    dev_t device;
    ino_t inode;
    int fd;
    int users;
  };
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<Entry>& Held() {
    static std::vector<Entry> held;
    return held;
  }
};

}  // namespace

// ---- the storage --------------------------------------------------------------------------

class SqliteStoreStorage final : public engine::platform::StoreStorage {
 public:
  explicit SqliteStoreStorage(fs::path file) : file_(std::move(file)) {}
  ~SqliteStoreStorage() override {
    diskSync_.reset();  // syncs what is left before the connection closes
    connection_ = {};
    if (lockFd_ >= 0) HeldLocks::Let(lockFd_);
  }
  SqliteStoreStorage(const SqliteStoreStorage&) = delete;
  SqliteStoreStorage& operator=(const SqliteStoreStorage&) = delete;

  bool Lock() override;
  engine::platform::StoreOpening Open() override;
  engine::platform::StoreWriteResult Write(const std::vector<StoreChange>& changes) override;
  void Flush() override {
    if (diskSync_) diskSync_->Flush();
  }
  bool KeepLastGoodCopy() override;
  std::string Name() const override { return file_.string(); }

 private:
  fs::path Copy(int n) const { return GoodCopy(file_, n); }
  void UseConnection(Connection connection);
  // Reads a store that cannot be written into what the opening holds, said why.
  void ReadOnly(engine::platform::StoreOpening& opening, const std::string& why,
                const std::string& reason);
  // A damaged store: set aside, and its values taken from its last good copy and whatever of it
  // can still be read, into a fresh store.
  void Recover(engine::platform::StoreOpening& opening, const std::string& damage);

  fs::path file_;
  int lockFd_ = -1;
  bool lockedOut_ = false;  // another running copy holds the store
  Connection connection_;
  // Declared after the connection, so it stops (and syncs what is left) before that closes.
  std::unique_ptr<StoreDiskSync> diskSync_;
};

bool SqliteStoreStorage::Lock() {
  if (lockFd_ >= 0) return true;
  const fs::path lockFile = WithSuffix(file_, ".lock");
  lockFd_ = HeldLocks::Take(lockFile, lockedOut_);
  return !lockedOut_;
}

void SqliteStoreStorage::UseConnection(Connection connection) {
  connection_ = std::move(connection);
  sqlite3* checkpoint = OpenCheckpointConnection(file_);
  if (checkpoint)
    sqlite3_exec(connection_.db.get(), "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
  diskSync_ = std::make_unique<StoreDiskSync>(file_, checkpoint);
}

void SqliteStoreStorage::ReadOnly(engine::platform::StoreOpening& opening, const std::string& why,
                                  const std::string& reason) {
  opening.notWritable = reason;
  ConnectError copyError;
  std::optional<Connection> copy = CopyIntoMemory(file_, copyError);
  std::string readError;
  if (copy && ReadRows(copy->db.get(), opening.values, readError)) {
    Log::Error("Key/value store " + Quoted(file_) + " cannot be written (" + why +
               "); playing on a copy of what it holds, kept in memory for this run only");
    return;
  }
  opening.values.clear();
  std::string message = why;
  if (copyError.code != SQLITE_OK) message += "; reading it failed too: " + copyError.message;
  Log::Error("Key/value store " + Quoted(file_) + " cannot be used (" + message +
             "); values are kept in memory for this run only");
}

engine::platform::StoreOpening SqliteStoreStorage::Open() {
  engine::platform::StoreOpening opening;
  for (const fs::path& path :
       {file_, WithSuffix(file_, kSideSuffixes[0]), WithSuffix(file_, kSideSuffixes[1])}) {
    if (auto what = NotRegularFile(path)) {
      Log::Error("Key/value store " + Quoted(file_) + ": " + Quoted(path) + " is " + *what +
                 ", not a file of the save folder; it is left alone, and values are kept in "
                 "memory for this run only");
      opening.notWritable = "the save file is not a plain file";
      return opening;
    }
  }
  if (lockedOut_) {
    ReadOnly(opening, "another copy of the game holds its lock",
             "another copy of the game is using the save file");
    return opening;
  }

  ConnectError error;
  if (auto connection = Connect(file_, error)) {
    std::string readError;
    if (ReadRows(connection->db.get(), opening.values, readError)) {
      UseConnection(std::move(*connection));
      return opening;
    }
    error.code = SQLITE_CORRUPT;
    error.message = readError;
    // Closing must not fold the journal into a file that is set aside next.
    sqlite3_db_config(connection->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    connection = {};
  }
  if (error.newer) {
    ReadOnly(opening, error.message, "the save was made by a newer version of the game");
    return opening;
  }
  if (IsCorrupt(error.code)) {
    Recover(opening, error.message);
    return opening;
  }
  if (error.code != SQLITE_OK) {
    // The file cannot be written, but what it holds is the player's: play on a copy of it.
    std::error_code ec;
    if (fs::is_regular_file(file_, ec)) {
      ReadOnly(opening, error.message, PlayerReason(error.code, error.systemErrno));
      return opening;
    }
    Log::Error("Key/value store " + Quoted(file_) + " cannot be used (" + error.message +
               "); values are kept in memory for this run only");
  }
  opening.notWritable = PlayerReason(error.code, error.systemErrno);
  return opening;
}

void SqliteStoreStorage::Recover(engine::platform::StoreOpening& opening,
                                 const std::string& damage) {
  using Kind = engine::platform::StoreRecovery::Kind;
  engine::platform::StoreRecovery recovery;
  Rows readable = ReadWhatCanBeRead(file_);
  std::optional<Rows> copy;
  fs::path copyFile;
  for (int n = 1; n <= 2 && !copy; ++n)
    if ((copy = ReadGoodCopy(Copy(n)))) copyFile = Copy(n);
  // The copy is older than what could be read of the damaged store: the newer values win.
  std::map<std::string, StoredValue> merged;
  if (copy)
    for (auto& [key, value] : *copy) merged[key] = std::move(value);
  for (auto& [key, value] : readable) merged[key] = std::move(value);
  recovery.kind = copy ? Kind::Restored : readable.empty() ? Kind::Lost : Kind::Recovered;
  if (copy) recovery.copyTime = ModifiedAt(copyFile);
  for (auto& [key, value] : merged) opening.values.emplace_back(key, std::move(value));

  std::optional<fs::path> aside = SetAside(file_);
  std::string kept = copy ? "its last good copy " + Quoted(copyFile) + " and " +
                                std::to_string(readable.size()) + " values still readable in it"
                     : readable.empty()
                         ? std::string("nothing could be read of it or of a good copy")
                         : std::to_string(readable.size()) + " values still readable in it";
  if (!aside) {
    // Never overwritten: played on in memory, from what could be kept.
    opening.notWritable = "the save file is damaged";
    opening.recovery = recovery;
    Log::Error("Key/value store " + Quoted(file_) + " is damaged (" + damage + "); playing on " +
               kept + ", kept in memory for this run only");
    return;
  }
  recovery.asideName = aside->string();
  opening.recovery = recovery;
  Log::Error("Key/value store " + Quoted(file_) + " is damaged (" + damage + "); moved it to " +
             Quoted(*aside) + " and started a fresh store from " + kept);
  ConnectError error;
  auto connection = Connect(file_, error);
  if (!connection) {
    opening.notWritable = PlayerReason(error.code, error.systemErrno);
    Log::Error("Key/value store " + Quoted(file_) + ": the fresh store cannot be made (" +
               error.message + "); values are kept in memory for this run only");
    return;
  }
  UseConnection(std::move(*connection));
  std::vector<StoreChange> changes;
  for (const auto& [key, value] : opening.values) changes.push_back({key, value});
  auto written = Write(changes);
  if (!written.kept) {
    opening.notWritable = written.problem;
    Log::Error("Key/value store " + Quoted(file_) + ": writing what was kept into the fresh " +
               "store failed: " + written.detail + "; values are kept in memory for this run only");
  }
}

engine::platform::StoreWriteResult SqliteStoreStorage::Write(
    const std::vector<StoreChange>& changes) {
  engine::platform::StoreWriteResult result;
  sqlite3* db = connection_.db.get();
  if (!db) {
    result.problem = "the save file cannot be written";
    result.detail = "the store is not open";
    return result;
  }
  auto failed = [&](int rc) {
    result.problem = PlayerReason(rc, sqlite3_system_errno(db));
    result.detail = std::string(sqlite3_errmsg(db)) + " (code " + std::to_string(rc) + ")";
    // Nothing of a write that failed may stay.
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
  };
  // One statement is a transaction of its own. Several: IMMEDIATE takes the write lock now, so
  // a busy file fails here rather than half-way.
  const bool several = changes.size() > 1;
  int rc = several ? sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
  if (rc != SQLITE_OK) return failed(rc);
  for (const StoreChange& change : changes) {
    sqlite3_stmt* statement = change.value ? connection_.upsert.get() : connection_.remove.get();
    ResetOnExit reset(statement);
    rc = BindText(statement, 1, change.key);
    if (change.value) {
      const StoredValue& value = *change.value;
      if (rc == SQLITE_OK) rc = BindText(statement, 2, value.type);
      if (rc == SQLITE_OK)
        rc = value.form == StoredValue::Form::Text ? BindText(statement, 3, value.text)
             : value.form == StoredValue::Form::Number
                 ? sqlite3_bind_int64(statement, 3, value.number)
                 : sqlite3_bind_null(statement, 3);
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) return failed(rc);
  }
  rc = several ? sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) : SQLITE_OK;
  if (rc != SQLITE_OK) return failed(rc);
  result.kept = true;
  if (diskSync_) diskSync_->Request();
  return result;
}

bool SqliteStoreStorage::KeepLastGoodCopy() {
  if (!connection_.db) return false;
  if (diskSync_ && diskSync_->CanCopy()) {
    diskSync_->RequestCopy();
    return true;
  }
  return MakeGoodCopy(connection_.db.get(), file_);
}

std::unique_ptr<engine::platform::StoreStorage> MakeSqliteStoreStorage(const fs::path& file) {
  return std::make_unique<SqliteStoreStorage>(file);
}

}  // namespace desktop
