#pragma once
// The game's side of in-app purchases, and the purchase service's listener: sets the service
// up from the product catalogue, hands products to the purchase buttons, starts purchases,
// and one frame after the service reports one, lets the product's processors deliver it and
// confirms it. A purchase no processor delivered stays pending with the service, so it is
// delivered again (at the next start, or as soon as a processor for it registers).
//
// Each purchase is delivered once, whatever moment the game dies: the processors' saves, the
// note that the transaction was delivered and the store's confirmation go in one batch of the
// key/value store. A transaction handed over again that the note already holds (a store that
// keeps its confirmations elsewhere, and lost one) is confirmed without delivering it again.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/TovuSingleton.hpp"
#include "engine/Ref.hpp"
#include "engine/Task.hpp"
#include "services/purchases/IPurchaseService.hpp"

namespace tovu {

class TovuPurchaseProcessor;
class TovuInAppPurchaseInvolved;

class TovuInAppController : public TovuSingleton<TovuInAppController>,
                            public services::IStoreListener {
 public:
  static constexpr const char* Payload = "developerPayload";
  // The transaction ids delivered last (a JSON list, newest last, at most kDeliveredKept).
  static constexpr const char* DeliveredKey = "tovu.in_app.delivered";
  static constexpr std::size_t kDeliveredKept = 64;

  std::map<std::string, std::vector<engine::Ref<TovuPurchaseProcessor>>> tovuPurchaseProcessors;
  // How long, in unscaled seconds, a purchase without a processor waits for one before it is
  // reported as an error ("Not found product"). A purchase handed over again at start arrives
  // before the game scene's processors register, moments later.
  double processorWaitSeconds = 30;

  // Start-up hook: logs; the composition root adds Initialize to the normal list.
  static void SubsystemRegistration();
  // The loader's entry: makes the controller under the singleton root.
  static void Initialize();

  void Awake() override;
  void OnApplicationQuit() override;

  // The service's callbacks.
  void OnInitialized(services::IStoreController& controller) override;
  void OnInitializeFailed(services::InitializationFailureReason reason) override;
  services::PurchaseProcessingResult ProcessPurchase(const services::Product& product) override;
  void OnPurchaseFailed(const services::Product& product,
                        services::PurchaseFailureReason reason) override;
  void OnDeferred(const services::Product& product);

  void PurchaseButtonClick(const std::string& productID);
  engine::Task<> ConfirmPendingPurchaseAfterDelay(services::Product p);
  void AddPurchaseProcessor(TovuPurchaseProcessor& purchaseProcessor);
  void RegisterUi(TovuInAppPurchaseInvolved& ui);
  void UnRegisterUi(TovuInAppPurchaseInvolved& ui);
  void UpdateUI(const std::vector<services::Product>& productsAll);
  bool RestoreAvailableOnPlatform() const;
  void RestoreStart(const std::function<void(bool)>& callback);
  void LogProductDefinitions() const;

  bool Initialized() const { return _storeController != nullptr; }
  bool PurchaseInProgress() const { return _purchaseInProgress; }
  // Purchases the service reported that no processor has delivered yet.
  const std::vector<services::Product>& Undelivered() const { return undelivered_; }

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);

 private:
  void SetUpService();
  std::function<void(const std::string&)> ClickCallback();
  engine::Task<> ReportIfNoProcessorComes(services::Product p);
  bool WaitsForProcessor(const services::Product& p) const;
  static bool SameTransaction(const services::Product& a, const services::Product& b);
  // The delivered transactions as kept under DeliveredKey (empty when none or unreadable).
  static std::vector<std::string> DeliveredTransactions();
  static bool NoteDelivered(const std::string& transactionId);

  std::map<std::string, std::vector<engine::Ref<TovuInAppPurchaseInvolved>>>
      _tovuInAppPurchaseInvolvedUis;
  services::IStoreController* _storeController = nullptr;
  bool _isGooglePlayStoreSelected = false;
  bool _isSamsungAppsStoreSelected = false;
  bool _purchaseInProgress = false;
  std::vector<services::Product> undelivered_;
};

}  // namespace tovu
