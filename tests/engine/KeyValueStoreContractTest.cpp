#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "support/FakeStoreStorage.hpp"

// What the store promises whatever keeps its values: batches whole, saves that failed tried
// again until kept, bad stored values refused without being overwritten. The storage here is
// a fake in memory; the desktop's own behaviour is tested in KeyValueStoreTest.
namespace engine {
namespace {

using platform::StoredValue;
using test_support::FakeStoreStorage;

StoredValue IntValue(std::int64_t n) { return {"int", StoredValue::Form::Number, n, {}}; }

class KeyValueStoreContractTest : public ::testing::Test {
 protected:
  std::shared_ptr<FakeStoreStorage::Shared> disk = std::make_shared<FakeStoreStorage::Shared>();
  std::unique_ptr<KeyValueStore> Open() {
    return KeyValueStore::Open(FakeStoreStorage::Make(disk));
  }
  std::optional<std::int64_t> KeptInt(const std::string& key) const {
    auto it = disk->kept.find(key);
    if (it == disk->kept.end()) return std::nullopt;
    return it->second.number;
  }
};

TEST_F(KeyValueStoreContractTest, ABatchThatCannotBeKeptIsTriedAgainWholeUntilItIs) {
  auto store = Open();
  store->SaveInt("VS_Coins", 10);
  Log::Capture log;
  disk->full = true;
  {
    KeyValueStore::Batch batch(*store);
    store->SaveInt("VS_Coins", 20);
    store->SaveInt("VS_Level", 2);
    EXPECT_FALSE(batch.Commit());
  }
  EXPECT_EQ(store->ProblemSaving(), "the disk is full");
  EXPECT_EQ(KeptInt("VS_Coins"), 10);
  EXPECT_EQ(KeptInt("VS_Level"), std::nullopt) << "nothing of the batch is half kept";
  EXPECT_EQ(store->LoadInt("VS_Level", 0), 2) << "the game plays on what it saved";
  EXPECT_FALSE(store->SaveBool("isMusic", false)) << "a later small save carries the batch";
  EXPECT_EQ(store->ProblemSaving(), "the disk is full") << "and does not clear the notice";
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "\"VS_Coins\", \"VS_Level\""));

  disk->full = false;
  EXPECT_TRUE(store->SaveInt("Score", 1));
  EXPECT_EQ(store->ProblemSaving(), "");
  EXPECT_EQ(KeptInt("VS_Coins"), 20);
  EXPECT_EQ(KeptInt("VS_Level"), 2);
  EXPECT_EQ(KeptInt("isMusic"), 0);

  // A failure the store's end can still mend: it tries once more and keeps a good copy.
  disk->full = true;
  store->SaveInt("VS_Coins", 30);
  disk->full = false;
  const int copies = disk->goodCopies;
  store.reset();
  EXPECT_EQ(KeptInt("VS_Coins"), 30);
  EXPECT_EQ(disk->goodCopies, copies + 1);
}

TEST_F(KeyValueStoreContractTest, AnExceptionDropsTheBatchAndNothingIsTriedAgain) {
  auto store = Open();
  store->SaveInt("VS_Coins", 5);
  Log::Capture log;
  try {
    KeyValueStore::Batch batch(*store);
    store->SaveInt("VS_Coins", 0);
    throw std::runtime_error("purchase failed half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store->LoadInt("VS_Coins", -1), 5);
  EXPECT_EQ(store->ProblemSaving(), "");
  EXPECT_TRUE(store->SaveInt("VS_Level", 1));
  EXPECT_EQ(KeptInt("VS_Coins"), 5);
}

TEST_F(KeyValueStoreContractTest, ABadStoredValueIsRefusedByNameAndNotOverwrittenByItsDefault) {
  struct Case {
    const char* name;
    StoredValue stored;
    int min;
    const char* said;
  };
  const Case cases[] = {
      {"past int", IntValue(2147483648LL), INT_MIN, "holds 2147483648, out of range for int"},
      {"below its range", IntValue(-5), 0, "holds -5, out of its range 0 to 2147483647"},
      {"a text",
       {"int", StoredValue::Form::Text, 0, "lots"},
       INT_MIN,
       "is stored as int but holds a text"},
      {"another type",
       {"string", StoredValue::Form::Text, 0, "7"},
       INT_MIN,
       "is stored as string but was loaded as int"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    disk = std::make_shared<FakeStoreStorage::Shared>();
    disk->opening.values = {{"VS_Level", c.stored}, {"VS_Coins", IntValue(1507)}};
    auto store = Open();
    Log::Capture log;
    EXPECT_EQ(store->LoadInt("VS_Level", 0, c.min, INT_MAX), 0);
    EXPECT_EQ(store->LoadInt("VS_Coins", 0, 0, INT_MAX), 1507) << "the others are kept";
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"fake.db\": key \"VS_Level\" " + std::string(c.said)),
              std::string::npos)
        << errors[0];

    // The game saves its progress: the default level goes back unchanged, the coins changed.
    {
      KeyValueStore::Batch batch(*store);
      store->SaveInt("VS_Coins", 1600);
      store->SaveInt("VS_Level", 0);
      EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(disk->kept.at("VS_Level"), c.stored) << "left for a look";
    EXPECT_EQ(KeptInt("VS_Coins"), 1600);
    store->SaveInt("VS_Level", 1);  // play moved on: now it is the player's value
    EXPECT_EQ(KeptInt("VS_Level"), 1);
  }
}

TEST_F(KeyValueStoreContractTest, AStorageThatCannotBeWrittenIsPlayedOnInMemory) {
  disk->opening.values = {{"VS_Level", IntValue(4)}};
  disk->opening.notWritable = "the save was made by a newer version of the game";
  disk->opening.recovery = platform::StoreRecovery{};
  auto store = Open();
  EXPECT_TRUE(store->InMemory());
  EXPECT_EQ(store->ProblemSaving(), "the save was made by a newer version of the game");
  ASSERT_TRUE(store->Recovery());
  EXPECT_TRUE(store->SaveInt("VS_Level", 5));
  EXPECT_EQ(store->LoadInt("VS_Level", 0), 5);
  store.reset();
  EXPECT_EQ(disk->writes, 0);
  EXPECT_EQ(disk->goodCopies, 0) << "nothing is written to it, not even a copy";
}

TEST_F(KeyValueStoreContractTest, AGoodCopyIsKeptEverySoManySaves) {
  auto store = Open();
  for (int i = 0; i < KeyValueStore::kSavesPerGoodCopy * 2; ++i) store->SaveInt("VS_Coins", i);
  EXPECT_EQ(disk->goodCopies, 2);
}

// A storage that finishes its writes after handing them over (a browser's database): a write that
// fails then is told at a later call, and its keys go again with the next write as they are now.
TEST_F(KeyValueStoreContractTest, AWriteThatFailsAfterItWasHandedOverGoesAgainWithTheNext) {
  disk->later = true;
  auto store = Open();
  EXPECT_TRUE(store->SaveInt("VS_Coins", 10));
  EXPECT_TRUE(store->SaveInt("VS_Coins", 20));
  EXPECT_TRUE(store->SaveInt("VS_Level", 2));
  Log::Capture log;
  disk->FinishOldest(false);  // coins 10 is refused; the newer 20 and the level are kept
  disk->FinishOldest(true);
  disk->FinishOldest(true);
  EXPECT_EQ(store->ProblemSaving(), "") << "nothing is told before the store hears of it";
  store->RetryUnsaved();
  EXPECT_EQ(store->ProblemSaving(), "the browser's storage for this site is full");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "\"VS_Coins\""));

  EXPECT_TRUE(store->SaveBool("isMusic", false));
  ASSERT_EQ(disk->inFlight.size(), 1u);
  const auto& again = disk->inFlight.front();
  ASSERT_EQ(again.size(), 2u) << "the failed key goes with the new save, as one write";
  EXPECT_EQ(again[0].key, "VS_Coins");
  EXPECT_EQ(again[0].value->number, 20) << "as it is now, not the value that failed";
  EXPECT_EQ(store->ProblemSaving(), "the browser's storage for this site is full")
      << "handed over is not kept yet";

  disk->FinishOldest(true);
  store->RetryUnsaved();
  EXPECT_EQ(store->ProblemSaving(), "");
  EXPECT_EQ(KeptInt("VS_Coins"), 20);
  EXPECT_EQ(KeptInt("VS_Level"), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
