#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>

#include "engine/DataFolder.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "platform/desktop/SqliteStoreStorage.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;

// A new folder for one test, removed with all it holds when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vardo-store-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer, and
    // path_ may be taken from the pattern only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // Owner rights come back first, because a folder without write permission cannot be emptied.
    // The error code keeps both calls from throwing out of a destructor.
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Gives the raw bytes, or an empty string when the file cannot be opened.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a store opens it.
void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Files the store moved aside, oldest name first.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // A journal moved along with its store has the same prefix; leaving it out makes each bad
    // store count once.
    bool side = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with("store.db.corrupt-") && !side) found.push_back(entry.path());
  }
  // directory_iterator promises no order.
  std::sort(found.begin(), found.end());
  return found;
}

std::string Quoted(const fs::path& path) {
  std::string quoted = "\"";  // appended: GCC 12 warns falsely (-Wrestrict) on "\"" + string
  quoted += path.string();
  quoted += '"';
  return quoted;
}

// file is built from dir, so dir has to be declared first. The path is only a name here: the file
// appears when a test opens a store or writes to it.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  fs::path file = dir.Path() / "store.db";
};

TEST_F(KeyValueStoreTest, RoundTripsEveryTypeAcrossReopenWithDefaultsForMissingKeys) {
  Log::Capture log;
  // The system clock may tick finer than a microsecond; the surplus is cut off here so that the
  // loaded time can equal the saved one.
  const DateTime now =
      std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
  // This is 1.5 seconds before the epoch: split by flooring it is -2 s plus 500000 us, by
  // truncating -1 s with a negative remainder.
  const DateTime beforeEpoch = DateTime(-1500000us);  // floors, not truncates, below zero
  const DateTime defaultTime = DateTime(42s);
  // The s suffix keeps the full length; a plain literal turned into a string would end at the NUL
  // and the test would miss whatever follows it.
  const std::string awkward = "line\nnul\0end, \xd0\xbc\xd0\xb8\xd1\x80"s;
  {
    // The scope closes this store, so the checks below it read what reached the file.
    auto store = KeyValueStore::Open(file);
    ASSERT_FALSE(store->InMemory());
    EXPECT_EQ(store->File(), file);
    EXPECT_FALSE(store->HasKey("VS_Coins"));
    EXPECT_TRUE(store->LoadBool("isMusic", true));
    EXPECT_EQ(store->LoadInt("VS_Coins", 7), 7);
    EXPECT_EQ(store->LoadString("LinkDiscord", "none"), "none");
    EXPECT_EQ(store->LoadDateTime("tovu.daily_rewards.last_reward", defaultTime), defaultTime);

    store->SaveBool("isMusic", false);
    store->SaveInt("VS_Coins", INT_MAX);
    store->SaveInt("VS_Level", INT_MIN);
    store->SaveString("LinkDiscord", awkward);
    store->SaveString("Empty", std::string_view{});  // no data pointer at all
    store->SaveDateTime("tovu.daily_rewards.last_reward", now);
    store->SaveDateTime("Old", beforeEpoch);
    store->SaveInt("Retyped", 5);
    store->SaveString("Retyped", "five");  // a save replaces the value and its type
    store->SaveInt("Gone", 1);
    store->DeleteKey("Gone");
  }
  auto store = KeyValueStore::Open(file);
  EXPECT_TRUE(store->HasKey("VS_Coins"));
  EXPECT_TRUE(store->HasKey("Empty"));
  EXPECT_FALSE(store->HasKey("Gone"));
  // From here each default differs from what was saved, so a lost value cannot pass as a loaded
  // one. Only the deleted "Gone" is expected to give its default.
  EXPECT_FALSE(store->LoadBool("isMusic", true));
  EXPECT_EQ(store->LoadInt("VS_Coins", 0), INT_MAX);
  EXPECT_EQ(store->LoadInt("VS_Level", 0), INT_MIN);
  EXPECT_EQ(store->LoadString("LinkDiscord", ""), awkward);
  EXPECT_EQ(store->LoadString("Empty", "default"), "");
  EXPECT_EQ(store->LoadDateTime("tovu.daily_rewards.last_reward", defaultTime), now);
  EXPECT_EQ(store->LoadDateTime("Old", defaultTime), DateTime(-1500000us));
  EXPECT_EQ(store->LoadString("Retyped", ""), "five");
  EXPECT_EQ(store->LoadInt("Gone", -1), -1);
  // Also covers the loads of missing keys above: a default for an absent key is no error.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Each row saves under one type and loads under another. The load must give the caller's default
// and log exactly one error, and the stored value must stay.
TEST_F(KeyValueStoreTest, LoadingAsAnotherTypeGivesDefaultAndNamesKeyAndBothTypes) {
  struct Case {
    std::function<void(KeyValueStore&)> save;
    std::function<bool(KeyValueStore&)> loadsDefault;
    const char* stored;
    const char* wanted;
  };
  const DateTime fallback = DateTime(1s);
  std::vector<Case> cases = {
      {[](auto& s) { s.SaveString("VS_Coins", "12"); },
       [](auto& s) { return s.LoadInt("VS_Coins", 7) == 7; }, "string", "int"},
      {[](auto& s) { s.SaveInt("isSound", 1); },
       [](auto& s) { return !s.LoadBool("isSound", false); }, "int", "bool"},
      {[](auto& s) { s.SaveBool("CompletedOnBoard", true); },
       [](auto& s) { return s.LoadString("CompletedOnBoard", "d") == "d"; }, "bool", "string"},
      {[](auto& s) { s.SaveInt("last", 5); },
       [&](auto& s) { return s.LoadDateTime("last", fallback) == fallback; }, "int", "date-time"},
      {[](auto& s) { s.SaveDateTime("when", DateTime(5s)); },
       [](auto& s) { return s.LoadInt("when", 3) == 3; }, "date-time", "int"},
  };
  auto store = KeyValueStore::Open(file);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " loaded as " + c.wanted);
    // Made anew for each row, before the save, so the single error expected below also shows that
    // the save logged nothing.
    Log::Capture log;
    c.save(*store);
    EXPECT_TRUE(c.loadsDefault(*store));
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The characters around the type names tell the two roles apart: for the first row the message
    // needs " string " for what is stored and " int;" for what was asked, so swapped names would
    // fail.
    EXPECT_NE(errors[0].find(std::string(" ") + c.stored + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::string(" ") + c.wanted + ";"), std::string::npos) << errors[0];
  }
  Log::Capture log;
  EXPECT_EQ(store->LoadString("VS_Coins", ""), "12");  // the value itself is left alone
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// "a%" and "a_" are LIKE patterns that both match "ab", and "VS_Level_" is the start of
// "VS_Level_Gun". Matching by pattern or prefix instead of equality would mix these keys up.
TEST_F(KeyValueStoreTest, KeysThatLookLikeSqlAreJustKeys) {
  const std::vector<std::string> keys = {
      "'; DROP TABLE key_values; --",     "\" OR 1=1 --", "a%",          "ab", "a_", "", " ",
      "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "VS_Level_",    "VS_Level_Gun"};
  {
    auto store = KeyValueStore::Open(file);
    // Every key gets its own number, from 100 up, so a value stored under the wrong key is noticed
    // and none equals the default of -1.
    for (std::size_t i = 0; i < keys.size(); ++i)
      store->SaveInt(keys[i], static_cast<int>(i) + 100);
  }
  Log::Capture log;
  auto store = KeyValueStore::Open(file);
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store->LoadInt(keys[i], -1), static_cast<int>(i) + 100) << "key '" << keys[i] << "'";
  // As a pattern this would delete "ab" too; the check below shows that it stays.
  store->DeleteKey("a%");
  EXPECT_FALSE(store->HasKey("a%"));
  EXPECT_TRUE(store->HasKey("ab"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A store file whose second page is overwritten: the header still says "SQLite".
std::string DamagedStore(const fs::path& scratch) {
  {
    // 400 values of 40 characters make at least 16000 bytes, enough for more than three pages of
    // 4096. The store must close before the file is read, so that the journal is folded into it.
    auto store = KeyValueStore::Open(scratch);
    for (int i = 0; i < 400; ++i)
      store->SaveString("key" + std::to_string(i), std::string(40, 'x'));
  }
  std::string bytes = ReadAll(scratch);
  // Ensures that the second page exists in full, so the loop below stays within the string.
  EXPECT_GT(bytes.size(), 3 * 4096u);
  // Overwrites bytes 4096 to 8191 and leaves the first page whole, so a look at the header alone
  // would not find the damage.
  for (std::size_t i = 4096; i < 2 * std::size_t{4096}; ++i) bytes[i] = static_cast<char>(i * 7);
  return bytes;
}

// All rows use the same path, so each bad file replaces the working store of the row before. The
// last two open in quick succession, where a name made from the time in seconds alone could
// repeat.
TEST_F(KeyValueStoreTest, BadFileIsSetAsideNeverOverwrittenAndAFreshStoreTakesItsPlace) {
  const std::string damaged = DamagedStore(dir.Path() / "scratch.db");
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"text", std::string(3000, 'z') + " this is not a database"},
      {"damaged page", damaged},
      {"text again within the same second", "still not a database"},
  };
  // Remembers the files set aside so far; insert reports true only for a new path, which picks out
  // the one from this row.
  std::set<fs::path> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(file, c.bytes);
    // An old journal must move together with its store: left in place, it would lie beside a new
    // file it does not belong to.
    WriteAll(fs::path(file.string() + "-wal"), "old journal");
    Log::Capture log;
    auto store = KeyValueStore::Open(file);
    ASSERT_FALSE(store->InMemory());

    fs::path aside;
    for (const auto& path : AsideFiles(dir.Path()))
      if (seen.insert(path).second) aside = path;
    ASSERT_FALSE(aside.empty()) << "nothing was set aside";
    EXPECT_EQ(ReadAll(aside), c.bytes);
    EXPECT_EQ(ReadAll(aside.string() + "-wal"), "old journal");
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Quoted(file)), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(Quoted(aside)), std::string::npos) << errors[0];

    store->SaveInt("VS_Coins", 10);
    EXPECT_EQ(store->LoadInt("VS_Coins", 0), 10);
  }
  // Earlier bad files were not touched by later ones.
  EXPECT_EQ(AsideFiles(dir.Path()).size(), cases.size());
  // Compares by content, since the names need not sort in the order of the rows.
  for (const auto& c : cases) {
    bool kept = false;
    for (const auto& path : AsideFiles(dir.Path())) kept |= ReadAll(path) == c.bytes;
    EXPECT_TRUE(kept) << c.name;
  }
}

// A path below a plain file cannot be created by anyone, root included, so this works whoever runs
// the tests, unlike a folder closed by its permissions.
TEST_F(KeyValueStoreTest, UnusableLocationFallsBackToMemory) {
  fs::path notAFolder = dir.Path() / "not-a-folder";
  WriteAll(notAFolder, "a plain file");
  fs::path impossible = notAFolder / "store.db";
  Log::Capture log;
  auto store = KeyValueStore::Open(impossible);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->InMemory());
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, impossible.string()));
  store->SaveString("VS_Coins", "kept for this run");
  EXPECT_EQ(store->LoadString("VS_Coins", ""), "kept for this run");
  EXPECT_EQ(ReadAll(notAFolder), "a plain file");
}

// The child saves 1, 2, 3, ... and reports each value after SaveInt returns; it is killed at a
// random moment. Every reported value must be in the store, which must open cleanly.
TEST_F(KeyValueStoreTest, EverySaveSurvivesKillNine) {
  // A new seed for each run, so repeated runs kill the child at different moments.
  std::mt19937 random{std::random_device{}()};
  int lastReported = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed or leaves through _exit, so it never returns into the
    // test runner and never closes its store.
    if (child == 0) {
      close(fds[0]);
      auto store = KeyValueStore::Open(file);
      // Goes on from the stored counter, so values keep rising from round to round and a lost save
      // shows as a step back.
      for (int next = store->LoadInt("counter", 0) + 1;; ++next) {
        store->SaveInt("counter", next);
        if (write(fds[1], &next, sizeof next) != sizeof next) _exit(1);
      }
    }
    // The parent must close its copy of the write end, or the pipe would not report its end after
    // the child dies and the last drain would sit out its timeout.
    close(fds[1]);
    std::string received;
    // Takes one chunk from the pipe, and returns false on a timeout, an error or the end of the
    // pipe. The bytes are only collected here and cut into ints later.
    auto drain = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return false;
      char buffer[4096];
      ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) return false;
      received.append(buffer, static_cast<std::size_t>(n));
      return true;
    };
    // Wait for the first save, then let the child run for a random while before the kill.
    while (received.size() < sizeof(int) && drain(5000)) {
    }
    ASSERT_GE(received.size(), sizeof(int)) << "the child never saved";
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(std::uniform_int_distribution(5, 250)(random));
    while (std::chrono::steady_clock::now() < deadline) drain(5);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Reports written before the kill are still in the pipe; this reads on to its end.
    while (drain(1000)) {
    }
    close(fds[0]);

    int reported = 0;
    // Takes the last whole int: with 4-byte ints and 10 bytes received, 10 / 4 - 1 = 1, so bytes 4
    // to 7. The earlier assertion of at least one int keeps the subtraction from wrapping.
    std::memcpy(&reported, received.data() + (received.size() / sizeof(int) - 1) * sizeof(int),
                sizeof(int));
    EXPECT_GT(reported, lastReported);
    lastReported = reported;

    Log::Capture log;
    auto store = KeyValueStore::Open(file);
    EXPECT_FALSE(store->InMemory());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    int stored = store->LoadInt("counter", 0);
    // The kill may land between a save and its report, never before a reported save.
    EXPECT_GE(stored, reported);
    // The child reports each value before it saves the next, so at most one save can be
    // unreported.
    EXPECT_LE(stored, reported + 1);
    // The stored value, not the reported one, is where the next child starts, so the next report
    // must be above it.
    lastReported = stored;
  }
}

// Saves are in the file at once, for anyone who reads it while the game runs (they are
// committed before the call returns; only the disk sync runs later), and the store's end folds
// every one into the file itself, leaving no journal behind.
TEST_F(KeyValueStoreTest, SavesAreSeenAtOnceAndTheEndFoldsThemIntoTheFile) {
  {
    auto store = KeyValueStore::Open(file);
    for (int i = 1; i <= 200; ++i) {  // enough for the sync thread to fold the journal meanwhile
      ASSERT_TRUE(store->SaveInt("VS_Coins", i));
      ASSERT_EQ(store->LoadInt("VS_Coins", -1), i);
      if (i % 50 == 0) {
        auto reader = KeyValueStore::Open(file);  // held by the store: only read
        ASSERT_EQ(reader->LoadInt("VS_Coins", -1), i);
      }
    }
    {
      KeyValueStore::Batch batch(*store);
      store->SaveInt("VS_Level", 7);
      store->SaveString("LinkDiscord", "d");
      ASSERT_TRUE(batch.Commit());
    }
    store->Flush();
    EXPECT_EQ(KeyValueStore::Open(file)->LoadInt("VS_Level", -1), 7);
  }
  EXPECT_FALSE(fs::exists(fs::path(file.string() + "-wal")));
  auto reopened = KeyValueStore::Open(file);
  EXPECT_EQ(reopened->LoadInt("VS_Coins", -1), 200);
  EXPECT_EQ(reopened->LoadInt("VS_Level", -1), 7);
  EXPECT_EQ(reopened->LoadString("LinkDiscord", ""), "d");
}

// Each saver reports (level, coins = 10 x level) after a batch commits; the kill lands anywhere.
// The store must hold a pair that belongs together, never one without the other.
TEST_F(KeyValueStoreTest, ABatchSurvivesKillNineWholeOrNotAtAll) {
  std::mt19937 random{std::random_device{}()};
  int lastStored = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      auto store = KeyValueStore::Open(file);
      for (int next = store->LoadInt("VS_Level", 0) + 1;; ++next) {
        // Made anew in each turn, so every pair is a transaction of its own, and the report below
        // is sent only after its commit.
        KeyValueStore::Batch batch(*store);
        store->SaveInt("VS_Level", next);
        store->SaveInt("VS_Coins", next * 10);
        if (!batch.Commit()) _exit(2);
        if (write(fds[1], &next, sizeof next) != sizeof next) _exit(1);
      }
    }
    close(fds[1]);
    int reported = 0;
    pollfd p{fds[0], POLLIN, 0};
    // Waits for the first report without reading it, so at least one batch has been committed
    // before the kill.
    ASSERT_GT(poll(&p, 1, 5000), 0) << "the child never saved";
    // Nobody reads the pipe during this pause. If it fills up, the child merely blocks in write,
    // after a commit.
    usleep(static_cast<useconds_t>(std::uniform_int_distribution(1000, 150000)(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // With the child dead and the parent's write end closed, read comes to the end of the pipe,
    // and reported keeps the last value.
    int value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);

    Log::Capture log;
    auto store = KeyValueStore::Open(file);
    EXPECT_FALSE(store->InMemory());
    const int level = store->LoadInt("VS_Level", 0);
    // The pair belongs together when level 12 comes with 120 coins; 12 with 110 would mean that
    // only half a batch was kept.
    EXPECT_EQ(store->LoadInt("VS_Coins", 0), level * 10) << "a torn batch";
    // The level may be above the report when the kill lands between commit and write, and must not
    // fall below what the round before found.
    EXPECT_GE(level, std::max(reported, lastStored));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    lastStored = level;
  }
}

TEST_F(KeyValueStoreTest, ABatchIsSeenByNobodyUntilItCommitsAndANestedOneJoinsIt) {
  auto store = KeyValueStore::Open(file);
  store->SaveInt("VS_Coins", 5);
  {
    KeyValueStore::Batch outer(*store);
    store->SaveInt("VS_Coins", 6);
    {
      KeyValueStore::Batch inner(*store);
      store->SaveInt("VS_Exp_Gun", 100);
      // True here says only that no save has failed. The values are written when the outer batch
      // commits, as the second store shows below.
      EXPECT_TRUE(inner.Commit()) << "nothing failed so far";
    }
    EXPECT_EQ(store->LoadInt("VS_Exp_Gun", 0), 100) << "the batch reads its own saves";
    auto other = KeyValueStore::Open(file);
    EXPECT_EQ(other->LoadInt("VS_Coins", 0), 5) << "not on disk before the outer commit";
    EXPECT_FALSE(other->HasKey("VS_Exp_Gun"));
    other.reset();
    EXPECT_TRUE(outer.Commit());
    EXPECT_TRUE(outer.Commit()) << "asking again gives the same answer";
  }
  {
    // No Commit call: the end of the scope commits, since no exception is passing through.
    KeyValueStore::Batch atScopeEnd(*store);
    store->SaveInt("VS_Level", 3);
  }
  auto reopened = KeyValueStore::Open(file);
  EXPECT_EQ(reopened->LoadInt("VS_Coins", 0), 6);
  EXPECT_EQ(reopened->LoadInt("VS_Exp_Gun", 0), 100);
  EXPECT_EQ(reopened->LoadInt("VS_Level", 0), 3) << "a batch left without Commit commits";

  KeyValueStore::Batch none(nullptr);
  EXPECT_FALSE(none.Commit()) << "no store keeps nothing";
}

// The exception destroys inner first and then batch. Both are left by the exception, so the saves
// of both go: the coins return from 0 to 5 and the gun level never appears.
TEST_F(KeyValueStoreTest, AnExceptionLeavingABatchRollsItBack) {
  auto store = KeyValueStore::Open(file);
  store->SaveInt("VS_Coins", 5);
  Log::Capture log;
  try {
    KeyValueStore::Batch batch(*store);
    store->SaveInt("VS_Coins", 0);
    KeyValueStore::Batch inner(*store);
    store->SaveInt("VS_Level_Gun", 1);
    throw std::runtime_error("purchase failed half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store->LoadInt("VS_Coins", -1), 5);
  EXPECT_FALSE(store->HasKey("VS_Level_Gun"));
  // One message lists the keys of both batches, in the order they were saved.
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "\"VS_Coins\", \"VS_Level_Gun\"")) << "named";
  store->SaveInt("VS_Coins", 7);  // the store goes on as before
  // Read through a second store while the first is open, so the 7 must have been committed and not
  // be waiting in a transaction left over from the rollback.
  EXPECT_EQ(KeyValueStore::Open(file)->LoadInt("VS_Coins", 0), 7);
}

// Files may not grow past `bytes` while it lives: a full disk, as SQLite meets one.
class FileSizeLimit {
 public:
  // The limit holds for the whole process. A write beyond it raises SIGXFSZ, which ends the
  // process by default; with the signal ignored, the write fails with an error that SQLite can
  // report.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Only the soft limit is lowered. An ordinary user may raise it again up to the hard limit but
    // could not raise a lowered hard limit, so the destructor could not restore it.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler, so no write in between can end the process.
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

TEST_F(KeyValueStoreTest, AFullDiskKeepsNothingOfABatchUntilItFitsAndSaysSo) {
  auto store = KeyValueStore::Open(file);
  store->SaveInt("VS_Coins", 10);
  store->SaveInt("VS_Level", 1);
  EXPECT_EQ(store->ProblemSaving(), "");
  Log::Capture log;
  bool committed = true;
  std::string problem;
  {
    FileSizeLimit full(1);
    KeyValueStore::Batch batch(*store);
    store->SaveInt("VS_Coins", 20);
    store->SaveInt("VS_Level", 2);
    committed = batch.Commit();
    problem = store->ProblemSaving();
  }
  EXPECT_FALSE(committed);
  EXPECT_NE(problem, "") << "the player is told";
  EXPECT_EQ(store->LoadInt("VS_Coins", 0), 20) << "still what the game plays on";
  EXPECT_EQ(store->LoadInt("VS_Level", 0), 2);
  auto errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.back().find(Quoted(file)), std::string::npos) << errors.back();
  EXPECT_NE(errors.back().find("\"VS_Coins\", \"VS_Level\""), std::string::npos) << errors.back();
  {
    FileSizeLimit full(1);
    EXPECT_FALSE(store->SaveBool("isMusic", false)) << "a small save does not slip past it";
    EXPECT_EQ(store->ProblemSaving(), problem);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 1) << "said once, not at every try";
  EXPECT_EQ(KeyValueStore::Open(file)->LoadInt("VS_Level", 0), 1) << "nothing of it on disk";

  // Space again: the next save carries the batch with it, and the notice goes.
  EXPECT_TRUE(store->SaveInt("VS_Coins", 30));
  EXPECT_EQ(store->ProblemSaving(), "");
  store.reset();
  auto reopened = KeyValueStore::Open(file);
  EXPECT_EQ(reopened->LoadInt("VS_Coins", 0), 30);
  EXPECT_EQ(reopened->LoadInt("VS_Level", 0), 2);
  EXPECT_FALSE(reopened->LoadBool("isMusic", true));
}

TEST_F(KeyValueStoreTest, StoreAndJournalAreTheOwnersAlone) {
  // Gives the permission bits alone, or -1 for a missing file, which can never equal 0600.
  auto mode = [](const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
  };
  {
    auto store = KeyValueStore::Open(file);
    store->SaveInt("VS_Coins", 1);
    EXPECT_EQ(mode(file), 0600);
    // The two side files exist only while the store is open, so they are checked before the scope
    // ends.
    EXPECT_EQ(mode(file.string() + "-wal"), 0600);
    EXPECT_EQ(mode(file.string() + "-shm"), 0600);
  }
  chmod(file.c_str(), 0644);  // as an older game left it
  auto store = KeyValueStore::Open(file);
  EXPECT_EQ(mode(file), 0600);
  EXPECT_EQ(store->LoadInt("VS_Coins", 0), 1);
}

// Runs the body with the permissions of an ordinary user, so that a read-only file stops a
// write (as root it would not): as root, the files go to "nobody" and the body runs as them.
class AsOrdinaryUser {
 public:
  static constexpr uid_t kNobody = 65534;
  AsOrdinaryUser() {
    if (geteuid() != 0) return;
    root_ = true;
    // The group changes first, since after giving up root the process may no longer change it. The
    // destructor goes the other way, user first. Only the effective ids change, which is what
    // makes the return possible.
    EXPECT_EQ(setegid(kNobody), 0);
    EXPECT_EQ(seteuid(kNobody), 0);
  }
  ~AsOrdinaryUser() {
    if (!root_) return;
    EXPECT_EQ(seteuid(0), 0);
    EXPECT_EQ(setegid(0), 0);
  }
  // Hands the files to the user the body runs as.
  static void Give(const fs::path& path) {
    // Giving files away needs root, so Give has to be called before an AsOrdinaryUser is alive.
    // For an ordinary user the files already have the right owner.
    if (geteuid() != 0) return;
    EXPECT_EQ(lchown(path.c_str(), kNobody, kNobody), 0) << path;
  }

 private:
  bool root_ = false;
};

std::set<std::string> FileNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

TEST_F(KeyValueStoreTest, AStoreThatCannotBeWrittenIsPlayedOnAsACopyAndSaysWhy) {
  struct Case {
    const char* name;
    bool killedBeforeClose;  // a -wal holding the latest saves is left beside the file
    int fileMode;
    int folderMode;
    const char* problem;
  };
  const Case cases[] = {
      {"read-only file", false, 0444, 0700, "the save file is read-only"},
      {"read-only file after a kill", true, 0444, 0700, "the save file is read-only"},
      {"read-only folder", false, 0600, 0500, "the save folder cannot be written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each row, so the permissions and files of one cannot affect the next.
    TempDir scratch;
    const fs::path folder = scratch.Path() / "data";
    const fs::path store = folder / "store.db";
    fs::create_directory(folder);
    {
      auto writer = KeyValueStore::Open(store);
      writer->SaveInt("VS_Level", 4);
      writer->SaveInt("VS_Coins", 70);
    }
    if (c.killedBeforeClose) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        auto writer = KeyValueStore::Open(store);
        writer->SaveInt("VS_Level", 5);
        // _exit skips the writer's destructor, so the file still says level 4 while the -wal
        // beside it says 5.
        _exit(0);  // no close: the level lives only in the journal
      }
      waitpid(child, nullptr, 0);
      ASSERT_TRUE(fs::exists(store.string() + "-wal"));
    }
    // mkdtemp lets only its creator in, and the user the body switches to must be able to pass
    // through to the data folder.
    chmod(scratch.Path().c_str(), 0755);
    for (const auto& entry : fs::directory_iterator(folder)) {
      AsOrdinaryUser::Give(entry.path());
      // Only the store itself gets the row's mode; a journal left by the kill stays writable, so
      // the read-only file is the sole obstacle.
      chmod(entry.path().c_str(), entry.path() == store ? c.fileMode : 0600);
    }
    AsOrdinaryUser::Give(folder);
    chmod(folder.c_str(), c.folderMode);
    // Names and bytes are noted before the store is opened, to show later that opening and saving
    // left the folder unchanged.
    const std::set<std::string> before = FileNames(folder);
    const std::string bytes = ReadAll(store);

    Log::Capture log;
    std::unique_ptr<KeyValueStore> copy;
    {
      AsOrdinaryUser user;
      copy = KeyValueStore::Open(store);
      copy->SaveInt("VS_Coins", 90);  // kept for this run only
      // The first copy is dropped and the file opened again, so the 90 saved into it must be gone:
      // the checks below expect 70.
      copy.reset();
      copy = KeyValueStore::Open(store);
    }
    // Comes before the first assertion that can end the test, because TempDir gives rights back
    // only to its own top folder and could not empty a closed folder inside it.
    chmod(folder.c_str(), 0700);
    ASSERT_TRUE(copy->InMemory());
    // After the kill the level 5 can come only from the journal, so the copy has to take in both
    // files.
    EXPECT_EQ(copy->LoadInt("VS_Level", 0), c.killedBeforeClose ? 5 : 4);
    EXPECT_EQ(copy->LoadInt("VS_Coins", 0), 70);
    EXPECT_EQ(copy->ProblemSaving(), c.problem);
    EXPECT_TRUE(copy->SaveInt("VS_Coins", 90));
    EXPECT_EQ(copy->LoadInt("VS_Coins", 0), 90);
    EXPECT_EQ(FileNames(folder), before) << "no journal files left behind";
    EXPECT_EQ(ReadAll(store), bytes) << "the file is left as it was";
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(Quoted(store)), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("cannot be written ("), std::string::npos) << errors[0];
  }
}

TEST_F(KeyValueStoreTest, AFullDiskAtStartStillPlaysOnWhatTheFileHolds) {
  {
    auto writer = KeyValueStore::Open(file);
    writer->SaveInt("VS_Level", 5);
  }
  // Noted after the writer has closed, when its journal is gone, so a leftover from the failed
  // opening would show as a new name.
  const std::set<std::string> before = FileNames(dir.Path());
  Log::Capture log;
  std::unique_ptr<KeyValueStore> store;
  {
    FileSizeLimit full(1);
    // Only the opening runs under the limit. The store stays in memory afterwards although the
    // disk has space again.
    store = KeyValueStore::Open(file);
  }
  ASSERT_TRUE(store->InMemory());
  EXPECT_EQ(store->LoadInt("VS_Level", 0), 5);
  EXPECT_NE(store->ProblemSaving(), "");
  EXPECT_EQ(FileNames(dir.Path()), before);
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, Quoted(file) + " cannot be written ("));
}

// A store of some size (about 20 KB) holding the player's progress, closed cleanly once, so its
// last good copy is beside it; returns the store file's bytes.
std::string StoreWithAGoodCopy(const fs::path& file) {
  {
    auto store = KeyValueStore::Open(file);
    store->SaveInt("VS_Level", 5);
    store->SaveInt("VS_Coins", 1507);
    for (int i = 0; i < 300; ++i)
      store->SaveString("key" + std::to_string(i), std::string(40, 'x'));
  }
  return ReadAll(file);
}

TEST_F(KeyValueStoreTest, ADamagedStoreIsRestoredFromItsLastGoodCopyAndSetAside) {
  using Kind = platform::StoreRecovery::Kind;
  struct Case {
    const char* name;
    bool withCopy;
    std::function<std::string(const std::string&)> damage;
    Kind kind;
  };
  std::mt19937 random(7);
  const std::vector<Case> cases = {
      {"random bytes", true,
       [&](const std::string& bytes) {
         std::string noise(bytes.size(), '\0');
         for (char& c : noise) c = static_cast<char>(random());
         return noise;
       },
       Kind::Restored},
      {"truncated to 12 of 20 KB", true,
       [](const std::string& bytes) { return bytes.substr(0, std::size_t{12} * 1024); },
       Kind::Restored},
      {"truncated, no copy", false,
       [](const std::string& bytes) { return bytes.substr(0, std::size_t{12} * 1024); },
       Kind::Recovered},
      {"random bytes, no copy", false,
       [](const std::string& bytes) { return std::string(bytes.size(), 'z'); }, Kind::Lost},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir scratch;
    const fs::path store = scratch.Path() / "store.db";
    const std::string bytes = StoreWithAGoodCopy(store);
    ASSERT_GT(bytes.size(), 16 * 1024u);
    const fs::path copy = store.string() + ".good-1";
    ASSERT_TRUE(fs::exists(copy));
    if (!c.withCopy) {
      fs::remove(copy);
      fs::remove(store.string() + ".good-2");
    }
    const std::string damaged = c.damage(bytes);
    WriteAll(store, damaged);

    Log::Capture log;
    auto reopened = KeyValueStore::Open(store);
    ASSERT_FALSE(reopened->InMemory());
    ASSERT_TRUE(reopened->Recovery());
    EXPECT_EQ(reopened->Recovery()->kind, c.kind);
    EXPECT_EQ(reopened->ProblemSaving(), "");
    // The level sorts first in the table: a truncated store still has it.
    EXPECT_EQ(reopened->HasKey("VS_Level"), c.kind != Kind::Lost);
    EXPECT_EQ(reopened->LoadInt("VS_Level", 0), c.kind != Kind::Lost ? 5 : 0);
    if (c.kind == Kind::Restored) {
      EXPECT_EQ(reopened->LoadInt("VS_Coins", 0), 1507);
      EXPECT_EQ(reopened->LoadString("key299", ""), std::string(40, 'x'));
      EXPECT_LT(std::chrono::system_clock::now() - reopened->Recovery()->copyTime, 1min);
    }
    // The damaged file is kept, as it was, and named in the one line about it.
    const auto aside = AsideFiles(scratch.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damaged);
    EXPECT_EQ(reopened->Recovery()->asideName, aside[0].string());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, Quoted(aside[0])));

    reopened->SaveInt("VS_Coins", 1600);
    reopened.reset();
    auto again = KeyValueStore::Open(store);
    EXPECT_FALSE(again->Recovery()) << "the fresh store is whole";
    EXPECT_EQ(again->LoadInt("VS_Coins", 0), 1600);
  }
}

TEST_F(KeyValueStoreTest, GoodCopiesAreTurnedRoundAndTheOwnersAlone) {
  StoreWithAGoodCopy(file);
  KeyValueStore::Open(file)->SaveInt("VS_Coins", 1600);
  for (const char* suffix : {".good-1", ".good-2"}) {
    struct stat info {};
    ASSERT_EQ(lstat((file.string() + suffix).c_str(), &info), 0) << suffix;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
  }
  EXPECT_FALSE(fs::exists(file.string() + ".good-1-wal")) << "a copy is one file";
  // The newest copy holds the last close, the one before it the close before.
  EXPECT_EQ(KeyValueStore::Open(file.string() + ".good-2")->LoadInt("VS_Coins", 0), 1507);
}

TEST_F(KeyValueStoreTest, TheStoreNeverFollowsALinkOutOfTheDataFolder) {
  for (const char* linked : {"store.db", "store.db-wal", "store.db-shm"}) {
    SCOPED_TRACE(linked);
    TempDir scratch;
    const fs::path elsewhere = scratch.Path() / "elsewhere";
    const fs::path folder = scratch.Path() / "data";
    fs::create_directory(folder);
    if (std::string(linked) != "store.db")
      KeyValueStore::Open(folder / "store.db")->SaveInt("VS_Level", 3);
    WriteAll(elsewhere, "");
    chmod(elsewhere.c_str(), 0644);
    fs::remove(folder / linked);
    fs::create_symlink(elsewhere, folder / linked);
    const std::set<std::string> before = FileNames(scratch.Path());

    Log::Capture log;
    auto store = KeyValueStore::Open(folder / "store.db");
    EXPECT_TRUE(store->InMemory());
    EXPECT_EQ(store->ProblemSaving(), "the save file is not a plain file");
    EXPECT_TRUE(store->SaveInt("VS_Coins", 1));
    store.reset();
    EXPECT_EQ(ReadAll(elsewhere), "") << "the link's target is left alone";
    struct stat info {};
    ASSERT_EQ(stat(elsewhere.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(FileNames(scratch.Path()), before) << "nothing written beside it";
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "is a symbolic link"));
  }
}

TEST_F(KeyValueStoreTest, AStoreMadeByANewerGameIsReadButNeverWritten) {
  KeyValueStore::Open(file)->SaveInt("VS_Level", 9);
  fs::remove(file.string() + ".good-1");
  std::string bytes = ReadAll(file);  // closed cleanly: the whole store, no journal
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));
  bytes[63] = 2;  // the header's user version, a big-endian number at 60
  WriteAll(file, bytes);
  Log::Capture log;
  auto store = KeyValueStore::Open(file);
  EXPECT_EQ(store->LoadInt("VS_Level", 0), 9);
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(store->ProblemSaving(), "the save was made by a newer version of the game");
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "newer version of the game (store version 2"));
  store->SaveInt("VS_Level", 10);
  store.reset();
  EXPECT_EQ(ReadAll(file), bytes);
  EXPECT_FALSE(fs::exists(file.string() + ".good-1")) << "not even a copy is made of it";
}

TEST_F(KeyValueStoreTest, OneCopyOfTheGameHoldsTheStoreAndASecondOnlyReadsIt) {
  KeyValueStore::Open(file)->SaveInt("VS_Level", 4);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = KeyValueStore::Open(file);
    store->SaveInt("VS_Level", 5);
    (void)!write(ready[1], "x", 1);
    pause();  // killed by the test
    _exit(0);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  {
    auto storage = desktop::MakeSqliteStoreStorage(file);
    EXPECT_FALSE(storage->Lock());
    Log::Capture log;
    auto second = KeyValueStore::Open(std::move(storage));
    EXPECT_TRUE(second->InMemory());
    EXPECT_EQ(second->ProblemSaving(), "another copy of the game is using the save file");
    EXPECT_EQ(second->LoadInt("VS_Level", 0), 5) << "it plays on what the first one saved";
    second->SaveInt("VS_Level", 1);  // lost with it, never over the first one's progress
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  auto storage = desktop::MakeSqliteStoreStorage(file);
  EXPECT_TRUE(storage->Lock()) << "a killed copy holds nothing";
  EXPECT_EQ(KeyValueStore::Open(std::move(storage))->LoadInt("VS_Level", 0), 5);
}

class DataFolderTest : public ::testing::Test {
 protected:
  // The chosen folder is static and outlives the fixture, so without the reset the next test would
  // start with a folder that has been deleted.
  void TearDown() override { DataFolder::Reset(); }
  TempDir dir;
};

// Gives the permission bits of the file a link points to, or -1 when the path cannot be read.
int Mode(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// Neither level of the path exists beforehand, and both must be made private, not just the last.
TEST_F(DataFolderTest, SetFolderIsCreatedAndUsed) {
  fs::path wanted = dir.Path() / "nested" / "data";
  DataFolder::Set(wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
  EXPECT_EQ(DataFolder::Get(), wanted);
  EXPECT_EQ(Mode(wanted), 0700) << "the player's folder is theirs alone";
  EXPECT_EQ(Mode(dir.Path() / "nested"), 0700);
}

// Sets (or unsets, with nullopt) an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The name is kept as a pointer, so it must outlive the object, as a literal does. The old value
  // is copied into a string because setenv may invalidate what getenv returned.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    // An empty string sets the variable to nothing, which is a different case from nullopt, which
    // removes it.
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Joining an empty value with "/Tovu" would give a folder at the root of the disk, and a relative
// value would depend on the working directory. Both must therefore lead to the folder under HOME,
// or to the temporary one if HOME is of no use either.
TEST_F(DataFolderTest, AnEmptyOrRelativeXdgDataHomeCountsAsUnsetNeverTheRoot) {
  const fs::path home = dir.Path() / "home";
  const fs::path underHome = home / ".local" / "share" / "Tovu" / "VardoSiege";
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::optional<fs::path> expected;  // nullopt: the temporary folder
  };
  const Case cases[] = {
      {"", home.string(), underHome},
      {"relative/data", home.string(), underHome},
      {std::nullopt, home.string(), underHome},
      {"", "", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("XDG_DATA_HOME " + c.xdg.value_or("(unset)") + ", HOME " +
                 c.home.value_or("(unset)"));
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv homeVar("HOME", c.home);
    // Makes Get choose again under this row's environment instead of keeping an earlier choice.
    DataFolder::Reset();
    Log::Capture log;
    const fs::path found = DataFolder::Get();
    if (c.expected) {
      EXPECT_EQ(found, *c.expected);
      EXPECT_TRUE(fs::is_directory(found));
      EXPECT_EQ(Mode(found), 0700);
    } else {
      EXPECT_EQ(found, fs::temp_directory_path() / "VardoSiege");
    }
    EXPECT_FALSE(found.string().starts_with("/Tovu")) << found;
    EXPECT_FALSE(found.string().starts_with("/.local")) << found;
  }
}

TEST_F(DataFolderTest, WithoutSetUsesThePerUserFolderNotTheWorkingDirectory) {
  const char* old = getenv("XDG_DATA_HOME");
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  DataFolder::Reset();
  fs::path found = DataFolder::Get();
  // Put back before the checks, so the variable is restored whatever they find.
  if (saved)
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(found, dir.Path() / "Tovu" / "VardoSiege");
  EXPECT_TRUE(fs::is_directory(found));
  EXPECT_NE(found, fs::current_path());
}

}  // namespace
}  // namespace engine
