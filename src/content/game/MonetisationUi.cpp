#include "content/game/MonetisationUi.hpp"

#include <memory>
#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/StoreDialog.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/ads/VSAdsManager.hpp"
#include "game/gameplay/VSPurchaseProcessorCoins.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/upgrades/VSFormatNum.hpp"
#include "monetisation/TovuAdController.hpp"
#include "monetisation/TovuAdShowHideButtonController.hpp"
#include "monetisation/TovuAndroidExit.hpp"
#include "monetisation/TovuInAppPurchaseUiButton.hpp"
#include "monetisation/TovuInAppRestorePurchases.hpp"
#include "monetisation/TovuPurchaseProcessor.hpp"

namespace content::game {

namespace {

using namespace engine;
using namespace engine::ui;

constexpr Color kShopCardColor = Color::FromRgb(0x1c2740);
constexpr Color kShopPurple = Color::FromRgb(0x8e5bd9);
constexpr Color kShopPink = Color::FromRgb(0xd9487a);
constexpr Color kShopGold = Color::FromRgb(0xc98a1a);
constexpr Color kLoadingDim{0.02f, 0.03f, 0.08f, 0.8f};
constexpr float kShopWidth = 600;
constexpr float kShopRowWidth = 560;
constexpr float kShopRowHeight = 72;
constexpr float kPriceTagWidth = 140;

// A purchase button offering one product, its price on the right of the caption.
tovu::TovuInAppPurchaseUiButton& PurchaseRow(Transform& card, const std::string& name,
                                             const std::string& caption, const char* productId,
                                             Color color, float y) {
  SceneObject& row = Container(card, name + "Row");
  RectOf(row).Place({0.5f, 0.5f}, {kShopRowWidth, kShopRowHeight}, {0, y});
  Button& button = TextButton(row.GetTransform(), name + "Button", caption, {0.5f, 0.5f},
                              {kShopRowWidth, kShopRowHeight}, {0, 0}, color, nullptr, 32);
  // The caption keeps to the left of the price tag.
  if (auto* captionObject = button.GetTransform().Find("Caption")) {
    auto& captionRect = RectOf(captionObject->Owner());
    captionRect.sizeDelta = {kShopRowWidth - kPriceTagWidth - 48, kShopRowHeight};
    captionRect.SetAnchoredPosition({-(kPriceTagWidth + 16) / 2, 2});
  }
  Image& tag = Panel(button.GetTransform(), "PriceTag", {1, 0.5f}, {kPriceTagWidth, 60}, {-16, 0},
                     Color{0, 0, 0, 0.28f}, 20);
  tag.raycastTarget = false;
  Text& price =
      Label(tag.GetTransform(), "Price", "", 30,
            {.anchor = {0.5f, 0.5f}, .size = {kPriceTagWidth, 60}, .pos = {0, 0}}, palette::kGold);
  auto* offer = row.AddComponent<tovu::TovuInAppPurchaseUiButton>();
  offer->productIdForBuy = productId;
  offer->button = &button;
  offer->uiWhenAvailable = &tag.Owner();
  offer->priceText = &price;
  return *offer;
}

// The donation's processor: it delivers nothing but a thank-you.
class DonationThanks : public tovu::TovuPurchaseProcessorDonate {
 public:
  bool DoOnPurchase() override {
    StoreDialog::ShowNotice("Thank you for supporting the game!");
    return TovuPurchaseProcessorDonate::DoOnPurchase();
  }
};

// Coins the completed level paid, for the panel's coin line.
int CoinsOfThisLevel() {
  const auto* manager = vs::ZRGameManager::ExistingInstance();
  return manager ? manager->CountCoinsFromLevel() : 0;
}

void StartNextLevel() {
  if (!vs::ZRGameManager::HasInstance()) return;
  if (vs::ZRGameManagerSO* so = vs::ZRGameManager::Instance()->Settings()) so->ButtonStartGame();
}

}  // namespace

void BuildShopRows(Transform& settingsCard, Vec2 at, Transform& canvas) {
  // A darker section of the settings card: its heading (with the restore button at the right
  // where the store offers one) over the two offers.
  Image& shop =
      Panel(settingsCard, "ShopCard", {0.5f, 0.5f}, {kShopWidth, 326}, at, kShopCardColor, 28);
  shop.raycastTarget = false;
  Transform& card = shop.GetTransform();
  Text& heading =
      Label(card, "Heading", "SHOP", 28, {.anchor = {0, 0.5f}, .size = {240, 56}, .pos = {10, 125}},
            palette::kSubtitle);
  heading.alignment = TextAnchor::MiddleLeft;
  // "Remove ads" goes once bought; a thank-you takes its place.
  auto& removeAds =
      PurchaseRow(card, "RemoveAds", "Remove ads", kRemoveAdsProductId, kShopPurple, 50);
  removeAds.Owner()
      .AddComponent<tovu::TovuAdShowHideButtonController>()
      ->activeIfAdvertisingPurchased = false;
  removeAds.Owner().AddComponent<tovu::TovuAdBuyButtonController>();
  Text& owned =
      Label(card, "AdsRemoved", "Ads removed. Thank you!", 32,
            {.anchor = {0.5f, 0.5f}, .size = {kShopRowWidth, 88}, .pos = {0, 50}}, palette::kGold);
  owned.Owner().SetActive(false);
  card.Owner().AddComponent<ShowWhenAdsRemoved>()->target = &owned.Owner();
  PurchaseRow(card, "Donate", "Support the game", kDonateProductId, kShopPink, -34);
  PurchaseRow(card, "CoinPack", "5,000 coins", kCoinPackProductId, kShopGold, -118);
  // Restoring is offered only where the store can; the desktop store cannot.
  Button& restore = TextButton(card, "RestorePurchasesButton", "Restore purchases", {1, 0.5f},
                               {320, 56}, {-20, 125}, palette::kPanelLight, nullptr, 22);
  restore.Owner().SetActive(false);
  auto* restorer = card.Owner().AddComponent<tovu::TovuInAppRestorePurchases>();
  restorer->restoreSceneObjects.emplace_back(&restore.Owner());
  Ref<tovu::TovuInAppRestorePurchases> restoreRef(restorer);
  restore.onClick += [restoreRef] {
    if (restoreRef) restoreRef->Restore();
  };
  // The processors live on the canvas, active while the panel is closed.
  canvas.Owner().AddComponent<tovu::TovuPurchaseProcessorRemoveAd>()->purchaseKey =
      kRemoveAdsProductId;
  canvas.Owner().AddComponent<DonationThanks>()->purchaseKey = kDonateProductId;
  auto* coinPack = canvas.Owner().AddComponent<vs::VSPurchaseProcessorCoins>();
  coinPack->purchaseKey = kCoinPackProductId;
  coinPack->coins = kCoinPackCoins;
  // The back key of an Android phone quits from the game scene.
  canvas.Owner().AddComponent<tovu::TovuAndroidExit>();
  // The lobby carries the banner.
  if (auto* lobby = canvas.Find("startUI")) lobby->Owner().AddComponent<BannerWhileShown>();
}

void BuildWatchAdButton(Transform& completedCard, Transform& canvas, vs::VSUiManager& /*ui*/) {
  Button& button = TextButton(completedCard, "WatchAdButton", "Watch an ad: \u00d72 coins",
                              {0.5f, 0.5f}, {540, 84}, {0, -130}, kShopPurple, nullptr, 30);
  // On the card, which is shown with every completed level; the button may be hidden.
  auto* watch = completedCard.Owner().AddComponent<WatchAdForCoins>();
  watch->button = &button;
  if (auto* line = completedCard.Find("countMoneyFromWinPanel"))
    watch->coinsText = line->Owner().GetComponent<Text>();
  Ref<WatchAdForCoins> watchRef(watch);
  button.onClick += [watchRef] {
    if (watchRef) watchRef->Watch();
  };
  // The panel of results shows the banner along the bottom.
  completedCard.Owner().AddComponent<BannerWhileShown>();

  // The interstitial between levels waits behind this panel.
  SceneObject& loading = Container(canvas, "AdsLoadingPanel");
  Backdrop(loading.GetTransform(), "Dim", kLoadingDim);
  Label(loading.GetTransform(), "Loading", "Loading\u2026", 44,
        {.anchor = {0.5f, 0.5f}, .size = {600, 80}, .pos = {0, 0}});
  loading.SetActive(false);
  auto* manager = canvas.Owner().AddComponent<vs::VSAdsManager>();
  manager->PanelLoaded = &loading;
}

std::function<void()> BetweenLevelsAction() {
  return [] {
    if (vs::VSAdsManager* ads = vs::VSAdsManager::Instance.Get())
      ads->ShowBetweenLevels(&StartNextLevel);
    else
      StartNextLevel();
  };
}

void BannerWhileShown::OnEnable() {
  if (auto* ads = tovu::TovuAdController::ExistingInstance()) ads->ShowBanner();
}

void BannerWhileShown::OnDisable() {
  if (auto* ads = tovu::TovuAdController::ExistingInstance()) ads->HideBanner();
}

void ShowWhenAdsRemoved::Start() {
  if (auto* ads = tovu::TovuAdController::ExistingInstance(); ads && target)
    target->SetActive(ads->AdvertisingPurchased());
}

void ShowWhenAdsRemoved::OnEnable() {
  Ref<ShowWhenAdsRemoved> self(this);
  subscription_ = tovu::TovuAdController::onAdvertisingPurchased.Subscribe(
      [self](tovu::TovuAdController& controller) {
        if (self && self->target) self->target->SetActive(controller.AdvertisingPurchased());
      });
}

void ShowWhenAdsRemoved::OnDisable() { subscription_.Reset(); }

void WatchAdForCoins::OnEnable() {
  ++offer_;
  if (button) {
    button->Owner().SetActive(true);
    button->interactable = true;
  }
}

void WatchAdForCoins::Watch() {
  auto* ads = tovu::TovuAdController::ExistingInstance();
  if (!ads || ads->showAdStarted || !button || !button->interactable) return;
  button->interactable = false;
  // The loading panel keeps the level's buttons out of reach until the ad is over.
  vs::VSAdsManager* manager = vs::VSAdsManager::Instance.Get();
  if (manager && manager->PanelLoaded) manager->PanelLoaded->SetActive(true);
  // The controller calls its last callback again on later ad events: pay once per offer.
  auto paid = std::make_shared<bool>(false);
  Ref<WatchAdForCoins> self(this);
  const int offer = offer_;
  ads->ShowReward([self, paid, offer](bool completed) {
       if (*paid || !self || self->offer_ != offer) return;
       *paid = true;
       if (vs::VSAdsManager* adsManager = vs::VSAdsManager::Instance.Get();
           adsManager && adsManager->PanelLoaded)
         adsManager->PanelLoaded->SetActive(false);
       if (self->button) self->button->Owner().SetActive(false);
       if (!completed) return;  // skipped or no ad: nothing
       auto* manager = vs::ZRGameManager::ExistingInstance();
       if (!manager) return;
       manager->AddCoin(manager->CountCoinsFromLevel());
       manager->SaveDataGame();
       if (self->coinsText)
         self->coinsText->text = "x" + vs::VSFormatNum::Format(CoinsOfThisLevel());
     })
      .Forget();
}

}  // namespace content::game
