#include "content/game/MonetisationUi.hpp"

#include <memory>
#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/Texts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/ads/VSAdsManager.hpp"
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
constexpr Color kLoadingDim{0.02f, 0.03f, 0.08f, 0.8f};

// A purchase button offering one product, its price on the right of the caption.
tovu::TovuInAppPurchaseUiButton& PurchaseRow(Transform& card, const std::string& name,
                                             const std::string& caption, const char* productId,
                                             Color color, float y) {
  SceneObject& row = Container(card, name + "Row");
  RectOf(row).Place({0.5f, 0.5f}, {560, 96}, {0, y});
  Button& button = TextButton(row.GetTransform(), name + "Button", caption, {0.5f, 0.5f}, {560, 96},
                              {0, 0}, color, nullptr, 34);
  if (auto* captionObject = button.GetTransform().Find("Caption"))
    RectOf(captionObject->Owner()).SetAnchoredPosition({-60, 2});
  Image& tag = Panel(button.GetTransform(), "PriceTag", {1, 0.5f}, {130, 64}, {-16, 0},
                     Color{0, 0, 0, 0.28f}, 20);
  tag.raycastTarget = false;
  Text& price = Label(tag.GetTransform(), "Price", "", 30,
                      {.anchor = {0.5f, 0.5f}, .size = {130, 64}, .pos = {0, 0}}, palette::kGold);
  auto* offer = row.AddComponent<tovu::TovuInAppPurchaseUiButton>();
  offer->productIdForBuy = productId;
  offer->button = &button;
  offer->uiWhenAvailable = &tag.Owner();
  offer->priceText = &price;
  return *offer;
}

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

void BuildShopRows(Transform& settingsPanel, Transform& canvas) {
  Image& shop =
      Panel(settingsPanel, "ShopCard", {0.5f, 0.5f}, {620, 300}, {0, -480}, kShopCardColor, 34);
  shop.raycastTarget = false;
  Transform& card = shop.GetTransform();
  // "Remove ads" goes once bought; a thank-you takes its place.
  auto& removeAds =
      PurchaseRow(card, "RemoveAds", Tr("Remove ads"), kRemoveAdsProductId, kShopPurple, 66);
  removeAds.Owner()
      .AddComponent<tovu::TovuAdShowHideButtonController>()
      ->activeIfAdvertisingPurchased = false;
  removeAds.Owner().AddComponent<tovu::TovuAdBuyButtonController>();
  Text& owned = Label(card, "AdsRemoved", Tr("Ads removed. Thank you!"), 32,
                      {.anchor = {0.5f, 0.5f}, .size = {560, 96}, .pos = {0, 66}}, palette::kGold);
  owned.Owner().SetActive(false);
  card.Owner().AddComponent<ShowWhenAdsRemoved>()->target = &owned.Owner();
  PurchaseRow(card, "Donate", Tr("Support the game"), kDonateProductId, kShopPink, -54);
  // Restoring is offered only where the store can; the desktop store cannot.
  Button& restore = TextButton(card, "RestorePurchasesButton", Tr("Restore purchases"), {0.5f, 0},
                               {300, 56}, {0, -4}, palette::kPanelLight, nullptr, 24);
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
  canvas.Owner().AddComponent<tovu::TovuPurchaseProcessorDonate>()->purchaseKey = kDonateProductId;
  // The back key of an Android phone quits from the game scene.
  canvas.Owner().AddComponent<tovu::TovuAndroidExit>();
  // The lobby carries the banner.
  if (auto* lobby = canvas.Find("startUI")) lobby->Owner().AddComponent<BannerWhileShown>();
}

void BuildWatchAdButton(Transform& completedCard, Transform& canvas, vs::VSUiManager& /*ui*/) {
  Button& button = TextButton(completedCard, "WatchAdButton", Tr("Watch an ad: \u00d72 coins"),
                              {0.5f, 0.5f}, {460, 84}, {0, -112}, kShopPurple, nullptr, 30);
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
  Label(loading.GetTransform(), "Loading", Tr("Loading\u2026"), 44,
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
