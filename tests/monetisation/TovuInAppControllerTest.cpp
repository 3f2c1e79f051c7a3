#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "monetisation/TovuAdController.hpp"
#include "monetisation/TovuInAppController.hpp"
#include "monetisation/TovuInAppPurchaseUiButton.hpp"
#include "monetisation/TovuPurchaseProcessor.hpp"
#include "services/ads/ScriptedAds.hpp"
#include "services/purchases/DesktopStore.hpp"
#include "services/purchases/ScriptedStore.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using services::ProductType;
using testing_support::TestWorld;
using tovu::TovuInAppController;

namespace inapp_test {

// Delivers or refuses as told, and notes the order processors ran in.
struct RecordingProcessor : tovu::TovuPurchaseProcessor {
  std::vector<std::string>* order = nullptr;
  std::string name;
  bool deliver = true;
  bool DoOnPurchase() override {
    if (order) order->push_back(name);
    return deliver;
  }
};

std::vector<services::CatalogProduct> TwoProducts() {
  services::CatalogProduct removeAds;
  removeAds.id = "remove_ads";
  removeAds.type = ProductType::NonConsumable;
  removeAds.metadata = {"Remove ads", "No ads", "USD", "2.99", "$2.99"};
  services::CatalogProduct donate;
  donate.id = "donate";
  donate.type = ProductType::Consumable;
  donate.metadata = {"Donate", "Thanks", "USD", "0.99", "$0.99"};
  return {removeAds, donate};
}

}  // namespace inapp_test

namespace {

using inapp_test::RecordingProcessor;

class TovuInAppControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetVerbose(true);
    world.OpenEmptyScene();
    store = std::make_shared<services::ScriptedStore>();
    store->catalog = inapp_test::TwoProducts();
    services::IPurchaseService::Install(store);
    TovuInAppController::Initialize();
    controller = TovuInAppController::Instance();
  }
  void TearDown() override { Log::SetVerbose(false); }

  RecordingProcessor& Processor(const std::string& key, const std::string& name,
                                bool deliver = true) {
    auto* p = CreateObject("processor " + name).AddComponent<RecordingProcessor>();
    p->purchaseKey = "  " + key + " ";  // the editor's stray blanks are trimmed
    p->order = &order;
    p->name = name;
    p->deliver = deliver;
    return *p;
  }

  TestWorld world;
  std::shared_ptr<services::ScriptedStore> store;
  TovuInAppController* controller = nullptr;
  std::vector<std::string> order;
};

TEST_F(TovuInAppControllerTest, TwoProcessorsDeliverInOrderAndThePurchaseIsConfirmedOnce) {
  Processor("donate", "first");
  Processor("donate", "second");
  Processor("remove_ads", "other");
  world.Step(1);
  controller->PurchaseButtonClick("donate");
  EXPECT_EQ(store->payloads, (std::vector<std::string>{"developerPayload"}));
  EXPECT_EQ(store->Complete("t7"), services::PurchaseProcessingResult::Pending);
  EXPECT_TRUE(order.empty()) << "delivery waits one frame";
  world.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(store->confirmed, (std::vector<std::string>{"t7"}));
  EXPECT_TRUE(world.LogCapture().Contains("Purchase OK: donate"));
}

// A store that keeps its confirmations elsewhere may lose one and hand the transaction over
// again: the note kept with the delivery confirms it without paying it twice.
TEST_F(TovuInAppControllerTest, ATransactionHandedOverAgainAfterItsDeliveryIsOnlyConfirmed) {
  Processor("donate", "pays");
  world.Step(1);
  controller->PurchaseButtonClick("donate");
  store->Complete("t7");
  world.Step(2);
  ASSERT_EQ(order, (std::vector<std::string>{"pays"}));
  EXPECT_EQ(world.Store().LoadString(TovuInAppController::DeliveredKey, ""), R"(["t7"])");

  store->Complete("t7");
  controller->PurchaseButtonClick("donate");
  store->Complete("t8");
  world.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"pays", "pays"})) << "t8 paid, t7 not again";
  EXPECT_EQ(store->confirmed, (std::vector<std::string>{"t7", "t7", "t8"}));
  EXPECT_TRUE(world.LogCapture().Contains("The purchase t7 of donate was delivered before"));
}

TEST_F(TovuInAppControllerTest, ASecondClickWhileAPurchaseIsOpenWaitsUntilItFails) {
  controller->PurchaseButtonClick("donate");
  controller->PurchaseButtonClick("remove_ads");
  EXPECT_TRUE(world.LogCapture().Contains("Please wait, purchase in progress"));
  EXPECT_EQ(store->purchasesStarted.size(), 1u);
  store->lastFailureDescription = "card declined";
  store->Fail(services::PurchaseFailureReason::PaymentDeclined);
  EXPECT_TRUE(world.LogCapture().Contains("Purchase failed: donate"));
  EXPECT_TRUE(world.LogCapture().Contains("Purchase failure description message: card declined"));
  controller->PurchaseButtonClick("remove_ads");
  EXPECT_EQ(store->purchasesStarted, (std::vector<std::string>{"donate", "remove_ads"}));
}

TEST_F(TovuInAppControllerTest, APurchaseNoProcessorDeliversStaysPendingUntilOneTakesIt) {
  Processor("donate", "refuses", false);
  world.Step(1);
  controller->PurchaseButtonClick("donate");
  store->Complete("t1");
  world.Step(2);
  EXPECT_TRUE(world.LogCapture().Contains("product errordonate"));
  EXPECT_TRUE(store->confirmed.empty()) << "the player paid: nothing is confirmed undelivered";
  ASSERT_EQ(controller->Undelivered().size(), 1u);

  // One with no processor at all waits quietly for one, and is an error only once none came.
  controller->PurchaseButtonClick("remove_ads");
  store->Complete("t2");
  world.Step(2);
  EXPECT_TRUE(world.LogCapture().Contains("The purchase t2 of remove_ads waits for its processor"));
  EXPECT_FALSE(world.LogCapture().Contains("Not found product"));
  EXPECT_EQ(controller->Undelivered().size(), 2u);
  world.StepSeconds(controller->processorWaitSeconds + 1);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "Not found productremove_ads"));
  EXPECT_EQ(controller->Undelivered().size(), 2u);

  // Two processors arriving in one frame deliver it once.
  Processor("remove_ads", "late");
  Processor("remove_ads", "later");
  world.Step(3);
  EXPECT_EQ(store->confirmed, (std::vector<std::string>{"t2"}));
  EXPECT_EQ(order, (std::vector<std::string>{"refuses", "late", "later"}));
  EXPECT_EQ(controller->Undelivered().size(), 1u);
}

TEST_F(TovuInAppControllerTest, BadInputLeavesPurchasesUnavailableAndTheGameRunning) {
  controller->PurchaseButtonClick("no_such_product");
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "No product has id no_such_product"));
  EXPECT_FALSE(controller->PurchaseInProgress());

  // A service that could not start (no catalogue, no products) leaves every click refused.
  Engine::Get().Destroy(controller->Owner());
  world.Step(1);
  store = std::make_shared<services::ScriptedStore>();
  store->failInitialization = services::InitializationFailureReason::NoProductsAvailable;
  services::IPurchaseService::Install(store);
  TovuInAppController::Initialize();
  controller = TovuInAppController::Instance();
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Warning, "No products available for purchase!"));
  controller->PurchaseButtonClick("donate");
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "Purchasing is not initialized"));
}

TEST_F(TovuInAppControllerTest, AnOwnedNonConsumableShowsItsPriceAndHidesOnlyItsBuyButton) {
  auto& row = CreateObject("row");
  auto* offer = row.AddComponent<tovu::TovuInAppPurchaseUiButton>();
  offer->productIdForBuy = "remove_ads";
  offer->button = CreateObject("buy").AddComponent<ui::Button>();
  offer->button2 = CreateObject("buy2").AddComponent<ui::Button>();
  auto& label = CreateObject("price");
  offer->priceText = label.AddComponent<ui::Text>("", 20);
  world.Step(2);
  EXPECT_EQ(offer->priceText->text, "2.99");
  EXPECT_TRUE(offer->button->Owner().ActiveSelf());

  Processor("remove_ads", "p");
  world.Step(1);
  offer->button2->Click();  // the second button starts the purchase too
  ASSERT_EQ(store->purchasesStarted, (std::vector<std::string>{"remove_ads"}));
  store->Complete("t3");
  world.Step(2);
  EXPECT_FALSE(offer->button->Owner().ActiveSelf()) << "owned: the buy button goes";
  EXPECT_TRUE(offer->button2->Owner().ActiveSelf());
  EXPECT_EQ(offer->priceText->text, "2.99");

  // A component offering another id than it is handed stays off.
  auto* wrong = CreateObject("wrong").AddComponent<tovu::TovuInAppPurchaseUiButton>();
  wrong->productIdForBuy = "donate";
  wrong->SetProduct(*store->WithId("remove_ads"), [](const std::string&) {});
  EXPECT_FALSE(wrong->IsInitialized());
  EXPECT_TRUE(world.LogCapture().Contains("product id error donate != remove_ads"));
}

TEST_F(TovuInAppControllerTest, RestoreIsNotOfferedOnTheDesktop) {
  EXPECT_FALSE(controller->RestoreAvailableOnPlatform());
  std::optional<bool> restored;
  controller->RestoreStart([&](bool ok) { restored = ok; });
  EXPECT_EQ(restored, false);
}

// ---- the desktop store: what it keeps across runs -----------------------------------------

class DesktopStorePurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    catalog = inapp_test::TwoProducts();
    ads = std::make_shared<services::ScriptedAds>();
    services::IAdsService::Install(ads);
    tovu::TovuAdController::StartAd();
    Start();
  }
  // One run of the purchase side: a fresh service and controller on the same store file.
  void Start() {
    desktop = std::make_shared<services::DesktopStore>(
        &catalog, [this](const services::DesktopStore::DialogRequest& r) { dialogs.push_back(r); });
    services::IPurchaseService::Install(desktop);
    TovuInAppController::Initialize();
    controller = TovuInAppController::Instance();
  }
  void Restart() {
    Engine::Get().Destroy(controller->Owner());
    world.Step(1);
    world.Engine().SetStore(KeyValueStore::Open(world.DataDir() / "store.db"));
    Start();
  }

  TestWorld world;
  std::vector<services::CatalogProduct> catalog;
  std::shared_ptr<services::ScriptedAds> ads;
  std::shared_ptr<services::DesktopStore> desktop;
  std::vector<services::DesktopStore::DialogRequest> dialogs;
  TovuInAppController* controller = nullptr;
};

TEST_F(DesktopStorePurchaseTest, APendingPurchaseSurvivesARestartAndIsDeliveredOnce) {
  controller->PurchaseButtonClick("remove_ads");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].priceString, "$2.99");
  desktop->AnswerDialog(services::DesktopStore::Answer::Buy);
  world.Step(2);  // no processor in this run: it stays pending
  EXPECT_NE(world.Store().LoadString(services::DesktopStore::PendingKey, "[]"), "[]");
  EXPECT_FALSE(world.Store().LoadBool("BuyRemoveAds", false));

  // At the next start the store hands it over before the game scene's processors exist: it
  // waits for them without an error, and is delivered once they register.
  world.LogCapture().Clear();
  Restart();
  world.Step(5);
  EXPECT_FALSE(world.Store().LoadBool("BuyRemoveAds", false));
  CreateObject("processor").AddComponent<tovu::TovuPurchaseProcessorRemoveAd>()->purchaseKey =
      "remove_ads";
  world.Step(3);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0) << "delivered moments later";
  EXPECT_TRUE(world.LogCapture().Contains("waits for its processor"));
  EXPECT_TRUE(controller->Undelivered().empty());
  world.StepSeconds(controller->processorWaitSeconds + 1);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0) << "nothing is reported afterwards";
  EXPECT_TRUE(world.Store().LoadBool("BuyRemoveAds", false));
  EXPECT_TRUE(tovu::TovuAdController::Instance()->AdvertisingPurchased());
  EXPECT_EQ(world.Store().LoadString(services::DesktopStore::PendingKey, "[]"), "[]");

  int deliveries = 0;
  tovu::TovuAdController::onAdvertisingPurchased.Add(
      [&](tovu::TovuAdController&) { ++deliveries; });
  Restart();
  world.Step(3);
  EXPECT_EQ(deliveries, 0) << "confirmed once: nothing is delivered again";
  tovu::TovuAdController::onAdvertisingPurchased.Clear();
}

TEST_F(DesktopStorePurchaseTest, CancelAndTheTestFailureReportAFailedPurchase) {
  for (auto answer :
       {services::DesktopStore::Answer::Cancel, services::DesktopStore::Answer::Fail}) {
    controller->PurchaseButtonClick("donate");
    desktop->AnswerDialog(answer);
    EXPECT_FALSE(controller->PurchaseInProgress());
  }
  EXPECT_TRUE(world.LogCapture().Contains("UserCancelled"));
  EXPECT_TRUE(world.LogCapture().Contains("PaymentDeclined"));
  EXPECT_EQ(world.Store().LoadString(services::DesktopStore::PendingKey, "[]"), "[]");
}

TEST_F(DesktopStorePurchaseTest, StoredTransactionsThatDoNotParseAreKeptAndNameTheirKey) {
  world.Store().SaveString(services::DesktopStore::PendingKey, "[{\"transactionId\": 5");
  Restart();
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "desktop_store.pending"));
  EXPECT_FALSE(controller->Initialized());
  controller->PurchaseButtonClick("donate");
  EXPECT_TRUE(world.LogCapture().Contains("Purchasing is not initialized"));
  EXPECT_EQ(world.Store().LoadString(services::DesktopStore::PendingKey, ""),
            "[{\"transactionId\": 5")
      << "nothing the player paid for is thrown away";

  // A pending purchase of a product the catalogue no longer has stays pending.
  world.Store().SaveString(services::DesktopStore::PendingKey,
                           R"([{"transactionId":"desktop-9","productId":"gone","receipt":"r"}])");
  Restart();
  EXPECT_TRUE(controller->Initialized());
  EXPECT_TRUE(world.LogCapture().Contains("unknown product \"gone\""));
  EXPECT_NE(world.Store().LoadString(services::DesktopStore::PendingKey, "[]").find("desktop-9"),
            std::string::npos);
}

TEST_F(DesktopStorePurchaseTest, AMissingCatalogueLeavesPurchasesUnavailable) {
  Engine::Get().Destroy(controller->Owner());
  world.Step(1);
  desktop = std::make_shared<services::DesktopStore>(nullptr, nullptr);
  services::IPurchaseService::Install(desktop);
  TovuInAppController::Initialize();
  controller = TovuInAppController::Instance();
  EXPECT_FALSE(controller->Initialized());
  controller->PurchaseButtonClick("donate");
  EXPECT_TRUE(world.LogCapture().Contains("Purchasing is not initialized"));
}

}  // namespace
