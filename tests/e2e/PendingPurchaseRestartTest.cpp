#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "content/game/MonetisationUi.hpp"
#include "engine/KeyValueStore.hpp"
#include "services/purchases/DesktopStore.hpp"
#include "support/GameProcess.hpp"
#include "support/TestWorld.hpp"

namespace {

using services::DesktopStore;
using testing_support::Find;
using testing_support::GameRun;
using testing_support::Joined;
using testing_support::RunGameWith;

// A data folder as a run leaves it when the player pressed BUY on "Remove ads" and the game
// stopped before the purchase was delivered: the store kept the transaction and its receipt.
void LeaveRemoveAdsPending(const std::filesystem::path& dataDir) {
  auto kv = engine::KeyValueStore::Open(dataDir / "store.db");
  ASSERT_NE(kv, nullptr);
  const std::string id = content::game::kRemoveAdsProductId;
  // The receipt is dumped to text first, because both records below hold it as a string inside
  // their own JSON, not as a nested object.
  const std::string receipt = nlohmann::json{
      {"Store", DesktopStore::StoreName},
      {"TransactionID", "desktop-1"},
      {"ProductId", id},
      {"Payload",
       "developerPayload"}}.dump();
  kv->SaveString(DesktopStore::PendingKey,
                 nlohmann::json::array(
                     {{{"transactionId", "desktop-1"}, {"productId", id}, {"receipt", receipt}}})
                     .dump());
  kv->SaveString(DesktopStore::ReceiptsKey, nlohmann::json{{id, receipt}}.dump());
  // The id desktop-1 is already in use, so the next transaction counts from 2.
  kv->SaveInt(DesktopStore::NextTransactionKey, 2);
}

TEST(PendingPurchaseRestartTest, ARestartDeliversAPendingRemoveAdsOnceWithoutAnError) {
  const auto dataDir = testing_support::MakeTempDir("vardo-e2e");
  LeaveRemoveAdsPending(dataDir);
  const std::string args = "--headless --verbose --seconds 5 --data-dir '" + dataDir.string() + "'";

  GameRun run = RunGameWith("", args);
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  EXPECT_EQ(Find(run.lines, "Not found product"), -1) << Joined(run.lines);
  const int handedOver = Find(run.lines, "Purchase OK: vs.remove_ads");
  EXPECT_GE(handedOver, 0) << Joined(run.lines);
  // The search goes on from the line after the first hit, so a second delivery of whichever
  // product fails the test.
  EXPECT_EQ(Find(run.lines, "Purchase OK:", handedOver + 1), -1) << Joined(run.lines);
  {
    // The block closes this handle before the second run opens the same database.
    auto kv = engine::KeyValueStore::Open(dataDir / "store.db");
    ASSERT_NE(kv, nullptr);
    EXPECT_TRUE(kv->LoadBool("BuyRemoveAds", false));
    EXPECT_EQ(kv->LoadString(DesktopStore::PendingKey, ""), "[]") << "delivered and confirmed";
  }

  // Confirmed: the next start hands nothing over again, and ads stay removed.
  run = RunGameWith("", args);
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  EXPECT_EQ(Find(run.lines, "Purchase OK:"), -1) << Joined(run.lines);
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

}  // namespace

namespace {

int StoredCoins(const std::filesystem::path& dataDir) {
  auto kv = engine::KeyValueStore::Open(dataDir / "store.db");
  return kv ? kv->LoadInt("VS_Coins", 0) : -1;
}

// The game killed once the coins are delivered but not saved, and once both are saved with the
// confirmation: the next start pays the pack exactly once all the same.
TEST(PendingPurchaseRestartTest, ACoinPackKilledMidPurchaseIsPaidOnce) {
  const auto dataDir = testing_support::MakeTempDir("vardo-e2e");
  const std::string buy = "--headless --seconds 8 --buy " +
                          std::string(content::game::kCoinPackProductId) + " --data-dir '" +
                          dataDir.string() + "'";
  const int pack = content::game::kCoinPackCoins;

  GameRun run = RunGameWith("VARDO_KILL_AT=purchase:3 ", buy);
  EXPECT_NE(run.exitCode, 0) << "killed";
  EXPECT_EQ(StoredCoins(dataDir), 0) << "delivered, not saved: nothing is kept";
  run = RunGameWith("VARDO_KILL_AT=purchase:4 ", buy);
  EXPECT_NE(run.exitCode, 0) << "killed once the pending one was delivered again";
  EXPECT_EQ(StoredCoins(dataDir), pack);
  run = RunGameWith("", buy);
  EXPECT_EQ(run.exitCode, 0) << Joined(run.lines);
  EXPECT_EQ(StoredCoins(dataDir), 2 * pack) << Joined(run.lines);
  {
    auto kv = engine::KeyValueStore::Open(dataDir / "store.db");
    ASSERT_NE(kv, nullptr);
    EXPECT_EQ(kv->LoadString(DesktopStore::PendingKey, ""), "[]");
    EXPECT_EQ(kv->LoadInt(DesktopStore::NextTransactionKey, 0), 3) << "two paid for";
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

}  // namespace
