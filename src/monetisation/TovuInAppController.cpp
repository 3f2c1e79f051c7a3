#include "monetisation/TovuInAppController.hpp"

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "core/TovuLog.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/JsonText.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/KillSwitch.hpp"
#include "engine/Log.hpp"
#include "engine/Waits.hpp"
#include "monetisation/TovuInAppPurchaseUiButton.hpp"
#include "monetisation/TovuPurchaseProcessor.hpp"

namespace tovu {

namespace {

constexpr const char* kInAppTag = "TovuInAppController";

// The seven values a product line shows, joined with " - ".
std::string InAppProductLine(const services::Product& p) {
  const auto& m = p.metadata;
  return m.localizedTitle + " - " + m.localizedDescription + " - " + m.isoCurrencyCode + " - " +
         m.localizedPrice + " - " + m.localizedPriceString + " - " + p.transactionID + " - " +
         p.receipt;
}

bool InAppIsApplePlatform(engine::RuntimePlatform p) {
  using engine::RuntimePlatform;
  return p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::OSXPlayer ||
         p == RuntimePlatform::TvOS;
}

bool InAppIsWindowsStorePlatform(engine::RuntimePlatform p) {
  using engine::RuntimePlatform;
  return p == RuntimePlatform::WSAPlayerX86 || p == RuntimePlatform::WSAPlayerX64 ||
         p == RuntimePlatform::WSAPlayerARM;
}

}  // namespace

void TovuInAppController::SubsystemRegistration() { Log("SubsystemRegistration"); }

void TovuInAppController::Initialize() { InstantiateSingleton(true); }

void TovuInAppController::Log(std::string_view message) { TovuLog::Log(kInAppTag, message); }
void TovuInAppController::LogWarning(std::string_view message) {
  TovuLog::LogWarning(kInAppTag, message);
}
void TovuInAppController::LogError(std::string_view message) {
  TovuLog::LogError(kInAppTag, message);
}

void TovuInAppController::Awake() {
  TovuSingleton::Awake();
  SetUpService();
}

void TovuInAppController::SetUpService() {
  Log("Awake");
  auto* service = services::IPurchaseService::Current();
  // Without a service no store controller ever arrives: clicks end in an error log and
  // RestoreStart answers false.
  if (!service) {
    LogError("No in-app purchase service is installed: purchases are unavailable");
    return;
  }
  services::ConfigurationBuilder builder;
  builder.windowsMockBilling = false;
  const bool android = engine::Application::Platform() == engine::RuntimePlatform::Android;
  // Both flags stay false off Android, whatever store the service names. They are worked out here
  // once and later decide whether purchases can be restored.
  _isGooglePlayStoreSelected = android && service->SelectedStore() == "GooglePlay";
  _isSamsungAppsStoreSelected = android && service->SelectedStore() == "SamsungApps";
  if (const auto* catalog = service->DefaultCatalog()) {
    for (const auto& product : *catalog) {
      // A product without store-specific ids is added under its own id alone.
      if (product.storeIds.empty())
        builder.AddProduct(product.id, product.type);
      else
        builder.AddProduct(product.id, product.type, product.storeIds);
    }
  }
  builder.samsungAlwaysSucceed = true;
  Log("Purchasing.Initialize");
  // Passes this object as the listener that receives the results, so the builder has to be
  // complete by now.
  service->Initialize(*this, builder);
}

void TovuInAppController::OnInitialized(services::IStoreController& controller) {
  Log("In-App loaded!");
  Log("InAppPurchasing Initialized");
  // Kept before the UI is updated, because the click callback handed out there needs the store
  // controller.
  _storeController = &controller;
  engine::Log::Info("Available items:");
  for (const auto& p : controller.Products())
    if (p.availableToPurchase) engine::Log::Info(InAppProductLine(p));
  // Serves the components that registered before the store was ready; later ones get their product
  // in RegisterUi.
  UpdateUI(controller.Products());
  LogProductDefinitions();
}

void TovuInAppController::LogProductDefinitions() const {
  if (!_storeController) return;
  // Covers products that cannot be bought as well, unlike the list of available items logged at
  // initialisation.
  for (const auto& p : _storeController->Products())
    engine::Log::Info("id: " + p.definition.id +
                      "\nstore-specific id: " + p.definition.storeSpecificId +
                      "\ntype: " + std::string(services::ProductTypeName(p.definition.type)) +
                      "\nenabled: " + (p.definition.enabled ? "enabled" : "disabled") + "\n||" +
                      InAppProductLine(p));
}

void TovuInAppController::OnInitializeFailed(services::InitializationFailureReason reason) {
  LogWarning("In-App dont loaded!");
  switch (reason) {
    case services::InitializationFailureReason::PurchasingUnavailable:
      engine::Log::Warning("Billing disabled!");
      break;
    case services::InitializationFailureReason::NoProductsAvailable:
      engine::Log::Warning("No products available for purchase!");
      break;
    case services::InitializationFailureReason::AppNotKnown:
      engine::Log::Warning("Is your App correctly uploaded on the relevant publisher console?");
      break;
  }
}

std::function<void(const std::string&)> TovuInAppController::ClickCallback() {
  // A component may keep the callback longer than this controller lives, so the callback holds a
  // reference that is tested at the click instead of a plain this.
  engine::Ref<TovuInAppController> self(this);
  return [self](const std::string& id) {
    if (self) self->PurchaseButtonClick(id);
  };
}

void TovuInAppController::PurchaseButtonClick(const std::string& productID) {
  // One purchase runs at a time. The flag is cleared when the store reports an outcome through
  // ProcessPurchase or OnPurchaseFailed.
  if (_purchaseInProgress) {
    engine::Log::Info("Please wait, purchase in progress");
    return;
  }
  if (!_storeController) {
    engine::Log::Error("Purchasing is not initialized");
    return;
  }
  const services::Product* product = _storeController->WithId(productID);
  if (!product) {
    engine::Log::Error("No product has id " + productID);
    return;
  }
  // Set before the call, because a store that answers within InitiatePurchase clears the flag
  // there. Set afterwards, it would stay true and block later clicks.
  _purchaseInProgress = true;
  _storeController->InitiatePurchase(*product, Payload);
}

services::PurchaseProcessingResult TovuInAppController::ProcessPurchase(
    const services::Product& product) {
  engine::Log::Info("Purchase OK: " + product.definition.id);
  engine::Log::Info("Receipt: " + product.receipt);
  _purchaseInProgress = false;
  // The task receives its own copy of the product, since it goes on after this call has returned
  // and the reference may no longer be valid.
  ConfirmPendingPurchaseAfterDelay(product).Forget();
  // Delivery has not happened yet, so the store must keep the purchase open until
  // ConfirmPendingPurchase is called for it.
  return services::PurchaseProcessingResult::Pending;
}

engine::Task<> TovuInAppController::ConfirmPendingPurchaseAfterDelay(services::Product p) {
  engine::Ref<TovuInAppController> self(this);
  co_await engine::wait::NextFrame();
  if (!self) co_return;
  const std::string& id = p.definition.id;
  std::erase_if(undelivered_, [&](const services::Product& u) { return SameTransaction(u, p); });
  auto found = tovuPurchaseProcessors.find(id);
  if (found == tovuPurchaseProcessors.end() || found->second.empty()) {
    // A purchase the store hands over again at start arrives before the game scene's
    // processors exist: it waits for them, and is reported only if none ever comes.
    engine::Log::Info("The purchase " + p.transactionID + " of " + id + " waits for its processor");
    undelivered_.push_back(p);
    ReportIfNoProcessorComes(p).Forget();
    co_return;
  }
  engine::KeyValueStore* kv = engine::Engine::CurrentStore();
  const std::vector<std::string> done = DeliveredTransactions();
  if (!p.transactionID.empty() &&
      std::find(done.begin(), done.end(), p.transactionID) != done.end()) {
    engine::Log::Info("The purchase " + p.transactionID + " of " + id +
                      " was delivered before; it is confirmed without delivering it again");
    if (_storeController) _storeController->ConfirmPendingPurchase(p);
    if (const services::Product* now = _storeController ? _storeController->WithId(id) : nullptr)
      UpdateUI({*now});
    co_return;
  }
  bool delivered = false;
  bool kept = true;
  {
    // Delivered and confirmed together, or neither: a stop in between delivers it again.
    std::optional<engine::KeyValueStore::Batch> batch;
    if (kv) batch.emplace(*kv);
    const auto processors = found->second;  // a processor may register meanwhile
    for (const auto& processor : processors) {
      if (processor && processor->Purchase(p))
        delivered = true;
      else
        engine::Log::Error("product error" + id);
    }
    if (delivered) {
      engine::KillSwitchReached("purchase", 3);
      NoteDelivered(p.transactionID);
      if (_storeController) _storeController->ConfirmPendingPurchase(p);
    }
    if (batch) kept = batch->Commit();
  }
  if (delivered && !kept)
    LogError("The delivery of the purchase " + p.transactionID + " of " + id +
             " could not be saved; it is delivered again at the next start");
  if (delivered) engine::KillSwitchReached("purchase", 4);
  if (!delivered) {
    // Confirming would take the player's money for nothing: the service keeps it pending and
    // hands it over again, at the next start or when a processor for it registers.
    LogError("The purchase " + p.transactionID + " of " + id +
             " was not delivered; it stays pending until a processor takes it");
    undelivered_.push_back(p);
  }
  if (_storeController)
    if (const services::Product* now = _storeController->WithId(id)) UpdateUI({*now});
}

std::vector<std::string> TovuInAppController::DeliveredTransactions() {
  engine::KeyValueStore* kv = engine::Engine::CurrentStore();
  if (!kv || !kv->HasKey(DeliveredKey)) return {};
  std::string problem;
  const auto list = engine::json::ParseText(kv->LoadString(DeliveredKey, "[]"), problem);
  std::vector<std::string> ids;
  if (list && list->is_array())
    for (const auto& id : *list)
      if (id.is_string()) ids.push_back(id.get<std::string>());
  if (!list || !list->is_array())
    LogError(std::string("The delivered purchases under \"") + DeliveredKey + "\" do not read (" +
             (problem.empty() ? "expected a list" : problem) +
             "); they are written afresh with the next purchase");
  return ids;
}

bool TovuInAppController::NoteDelivered(const std::string& transactionId) {
  engine::KeyValueStore* kv = engine::Engine::CurrentStore();
  if (!kv || transactionId.empty()) return false;
  std::vector<std::string> ids = DeliveredTransactions();
  ids.push_back(transactionId);
  if (ids.size() > kDeliveredKept)
    ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(kDeliveredKept));
  return kv->SaveString(DeliveredKey, nlohmann::json(ids).dump());
}

bool TovuInAppController::SameTransaction(const services::Product& a, const services::Product& b) {
  // Both ids must match, so two products bought under one transaction id count as separate
  // purchases.
  return a.transactionID == b.transactionID && a.definition.id == b.definition.id;
}

// False once the product has a processor entry, even if the purchase is still undelivered: that
// case is a refusal, which the delivery task has already logged.
bool TovuInAppController::WaitsForProcessor(const services::Product& p) const {
  const auto found = tovuPurchaseProcessors.find(p.definition.id);
  if (found != tovuPurchaseProcessors.end() && !found->second.empty()) return false;
  return std::any_of(undelivered_.begin(), undelivered_.end(),
                     [&](const services::Product& u) { return SameTransaction(u, p); });
}

engine::Task<> TovuInAppController::ReportIfNoProcessorComes(services::Product p) {
  engine::Ref<TovuInAppController> self(this);
  co_await engine::wait::SecondsRealtime(processorWaitSeconds);
  // The purchase may have been delivered, or a processor may have registered, during the wait, so
  // the state is checked afresh and a report is made only if neither happened.
  if (!self || !WaitsForProcessor(p)) co_return;
  const std::string& id = p.definition.id;
  engine::Log::Error("Not found product" + id);
  LogError("The purchase " + p.transactionID + " of " + id + " found no processor in " +
           std::to_string(static_cast<int>(processorWaitSeconds)) +
           " s; it stays pending until a processor takes it");
}

void TovuInAppController::OnApplicationQuit() {
  // Not an error: the store keeps it and hands it over again at the next start.
  for (const auto& p : undelivered_)
    if (WaitsForProcessor(p))
      LogWarning("The purchase " + p.transactionID + " of " + p.definition.id +
                 " is still waiting for its processor; it is delivered at the next start");
}

void TovuInAppController::OnPurchaseFailed(const services::Product& product,
                                           services::PurchaseFailureReason reason) {
  engine::Log::Info("Purchase failed: " + product.definition.id);
  engine::Log::Info(std::string(services::PurchaseFailureReasonName(reason)));
  // The store's own error details are not part of the arguments and have to be asked from the
  // service.
  if (auto* service = services::IPurchaseService::Current()) {
    engine::Log::Info("Store specific error code: " +
                      service->LastStoreSpecificPurchaseErrorCode());
    if (auto description = service->LastPurchaseFailureDescription())
      engine::Log::Info("Purchase failure description message: " + *description);
  }
  _purchaseInProgress = false;
}

void TovuInAppController::OnDeferred(const services::Product& product) {
  engine::Log::Info("Purchase deferred: " + product.definition.id);
  // A deferred purchase is not passed to the processors; only the components showing the product
  // are refreshed.
  UpdateUI({product});
}

void TovuInAppController::AddPurchaseProcessor(TovuPurchaseProcessor& purchaseProcessor) {
  // The key is read at this moment, so purchaseKey must be set before the processor is added.
  tovuPurchaseProcessors[purchaseProcessor.purchaseKey].emplace_back(&purchaseProcessor);
  // A purchase that found no processor so far is delivered now.
  // Taken off the list at once, so a second processor registering in the same frame does not
  // deliver it twice.
  std::vector<services::Product> waiting;
  std::erase_if(undelivered_, [&](const services::Product& u) {
    if (u.definition.id != purchaseProcessor.purchaseKey) return false;
    waiting.push_back(u);
    return true;
  });
  // Started only after the list has been walked, because the delivery task edits undelivered_
  // itself and puts the purchase back if it is refused.
  for (auto& u : waiting) ConfirmPendingPurchaseAfterDelay(std::move(u)).Forget();
}

void TovuInAppController::RegisterUi(TovuInAppPurchaseInvolved& ui) {
  // Listed before the store is checked, so a component that comes too early is found by the update
  // in OnInitialized.
  _tovuInAppPurchaseInvolvedUis[ui.productIdForBuy].emplace_back(&ui);
  if (!_storeController) return;
  for (const auto& p : _storeController->Products())
    if (p.definition.id == ui.productIdForBuy) ui.SetProduct(p, ClickCallback());
}

void TovuInAppController::UnRegisterUi(TovuInAppPurchaseInvolved& ui) {
  // Looks under the id the component has now, so productIdForBuy must not change between
  // registering and unregistering, or the entry would not be found.
  auto found = _tovuInAppPurchaseInvolvedUis.find(ui.productIdForBuy);
  if (found == _tovuInAppPurchaseInvolvedUis.end()) return;
  auto& list = found->second;
  auto it =
      std::find_if(list.begin(), list.end(),
                   [&](const engine::Ref<TovuInAppPurchaseInvolved>& r) { return r.Get() == &ui; });
  // Removes a single entry, the counterpart of one RegisterUi call.
  if (it != list.end()) list.erase(it);
}

void TovuInAppController::UpdateUI(const std::vector<services::Product>& productsAll) {
  for (const auto& p : productsAll) {
    auto found = _tovuInAppPurchaseInvolvedUis.find(p.definition.id);
    if (found == _tovuInAppPurchaseInvolvedUis.end()) continue;
    // A copy, because SetProduct runs component code that may register or unregister and so change
    // the list during the walk.
    const auto uis = found->second;
    for (const auto& ui : uis)
      if (ui) ui->SetProduct(p, ClickCallback());
  }
}

bool TovuInAppController::RestoreAvailableOnPlatform() const {
  const auto platform = engine::Application::Platform();
  // The two store flags are filled in by SetUpService, so on Android the answer is false until
  // that has run with a service present.
  return InAppIsApplePlatform(platform) || InAppIsWindowsStorePlatform(platform) ||
         _isSamsungAppsStoreSelected || _isGooglePlayStoreSelected;
}

void TovuInAppController::RestoreStart(const std::function<void(bool)>& callback) {
  // Captures the callback by value, since the service may report back after RestoreStart has
  // returned and the caller's function object is gone.
  auto inner = [callback](bool success) {
    engine::Log::Info(std::string("Transactions restored.") + (success ? "True" : "False"));
    if (callback) callback(success);
  };
  // The callback gets the store's result, or false at once where there is no service or no support
  // for restoring. On the Windows store it is not called, so a caller must not wait for it there.
  auto* service = services::IPurchaseService::Current();
  const auto platform = engine::Application::Platform();
  // Samsung and Google Play are Android's, the Windows store and Apple's their own players:
  // at most one of them applies.
  if (service && InAppIsWindowsStorePlatform(platform)) {
    service->RestoreTransactions({});  // the Windows store reports nothing back
  } else if (service && (_isSamsungAppsStoreSelected || _isGooglePlayStoreSelected ||
                         InAppIsApplePlatform(platform))) {
    service->RestoreTransactions(inner);
  } else if (callback) {
    callback(false);
  }
}

}  // namespace tovu
