#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "engine/DataFolder.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vardo-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Files the store moved aside, oldest name first.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    bool side = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with("store.db.corrupt-") && !side) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string Quoted(const fs::path& path) {
  std::string quoted = "\"";  // appended: GCC 12 warns falsely (-Wrestrict) on "\"" + string
  quoted += path.string();
  quoted += '"';
  return quoted;
}

class KeyValueStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  fs::path file = dir.Path() / "store.db";
};

TEST_F(KeyValueStoreTest, RoundTripsEveryTypeAcrossReopenWithDefaultsForMissingKeys) {
  Log::Capture log;
  const DateTime now =
      std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
  const DateTime beforeEpoch = DateTime(-1500000us);  // floors, not truncates, below zero
  const DateTime defaultTime = DateTime(42s);
  const std::string awkward = "line\nnul\0end, \xd0\xbc\xd0\xb8\xd1\x80"s;
  {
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
  EXPECT_FALSE(store->LoadBool("isMusic", true));
  EXPECT_EQ(store->LoadInt("VS_Coins", 0), INT_MAX);
  EXPECT_EQ(store->LoadInt("VS_Level", 0), INT_MIN);
  EXPECT_EQ(store->LoadString("LinkDiscord", ""), awkward);
  EXPECT_EQ(store->LoadString("Empty", "default"), "");
  EXPECT_EQ(store->LoadDateTime("tovu.daily_rewards.last_reward", defaultTime), now);
  EXPECT_EQ(store->LoadDateTime("Old", defaultTime), DateTime(-1500000us));
  EXPECT_EQ(store->LoadString("Retyped", ""), "five");
  EXPECT_EQ(store->LoadInt("Gone", -1), -1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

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
    Log::Capture log;
    c.save(*store);
    EXPECT_TRUE(c.loadsDefault(*store));
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string(" ") + c.stored + " "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::string(" ") + c.wanted + ";"), std::string::npos) << errors[0];
  }
  Log::Capture log;
  EXPECT_EQ(store->LoadString("VS_Coins", ""), "12");  // the value itself is left alone
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(KeyValueStoreTest, KeysThatLookLikeSqlAreJustKeys) {
  const std::vector<std::string> keys = {
      "'; DROP TABLE key_values; --",     "\" OR 1=1 --", "a%",          "ab", "a_", "", " ",
      "\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87", "VS_Level_",    "VS_Level_Gun"};
  {
    auto store = KeyValueStore::Open(file);
    for (std::size_t i = 0; i < keys.size(); ++i)
      store->SaveInt(keys[i], static_cast<int>(i) + 100);
  }
  Log::Capture log;
  auto store = KeyValueStore::Open(file);
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store->LoadInt(keys[i], -1), static_cast<int>(i) + 100) << "key '" << keys[i] << "'";
  store->DeleteKey("a%");
  EXPECT_FALSE(store->HasKey("a%"));
  EXPECT_TRUE(store->HasKey("ab"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A store file whose second page is overwritten: the header still says "SQLite".
std::string DamagedStore(const fs::path& scratch) {
  {
    auto store = KeyValueStore::Open(scratch);
    for (int i = 0; i < 400; ++i)
      store->SaveString("key" + std::to_string(i), std::string(40, 'x'));
  }
  std::string bytes = ReadAll(scratch);
  EXPECT_GT(bytes.size(), 3 * 4096u);
  for (std::size_t i = 4096; i < 2 * std::size_t{4096}; ++i) bytes[i] = static_cast<char>(i * 7);
  return bytes;
}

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
  std::set<fs::path> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(file, c.bytes);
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
  for (const auto& c : cases) {
    bool kept = false;
    for (const auto& path : AsideFiles(dir.Path())) kept |= ReadAll(path) == c.bytes;
    EXPECT_TRUE(kept) << c.name;
  }
}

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
  std::mt19937 random{std::random_device{}()};
  int lastReported = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      auto store = KeyValueStore::Open(file);
      for (int next = store->LoadInt("counter", 0) + 1;; ++next) {
        store->SaveInt("counter", next);
        if (write(fds[1], &next, sizeof next) != sizeof next) _exit(1);
      }
    }
    close(fds[1]);
    std::string received;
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
    while (drain(1000)) {
    }
    close(fds[0]);

    int reported = 0;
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
    EXPECT_LE(stored, reported + 1);
    lastReported = stored;
  }
}

class DataFolderTest : public ::testing::Test {
 protected:
  void TearDown() override { DataFolder::Reset(); }
  TempDir dir;
};

TEST_F(DataFolderTest, SetFolderIsCreatedAndUsed) {
  fs::path wanted = dir.Path() / "nested" / "data";
  DataFolder::Set(wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
  EXPECT_EQ(DataFolder::Get(), wanted);
}

TEST_F(DataFolderTest, WithoutSetUsesThePerUserFolderNotTheWorkingDirectory) {
  const char* old = getenv("XDG_DATA_HOME");
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  DataFolder::Reset();
  fs::path found = DataFolder::Get();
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
