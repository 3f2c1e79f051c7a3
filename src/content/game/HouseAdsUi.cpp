/*
 * Builds the house ad canvas once and then mirrors the ads service onto it. Ensure creates the
 * component first, and the builders fill in its references to the parts that change. Each Update
 * ticks the service, takes one snapshot of its screen state, and switches panels and texts to
 * match. The close and skip buttons only tell the service; the panels follow when a later snapshot
 * reports the change. The canvas holds the service weakly throughout, so it never keeps it alive.
 */
#include "content/game/HouseAdsUi.hpp"

#include <array>
#include <cmath>
#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/Texts.hpp"
#include "engine/Engine.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"

namespace content::game {

namespace {

using namespace engine;
using namespace engine::ui;

constexpr Color kAdShade{0.01f, 0.02f, 0.06f, 0.92f};
constexpr Color kAdCard = Color::FromRgb(0x22345c);
constexpr Color kAdBadge = Color::FromRgb(0xffc21a);
constexpr Color kBannerColor = Color::FromRgb(0x14203a);

// What an interstitial shows, in turn: tips and the offer to remove ads.
constexpr std::array<const char*, 4> kHouseAdTips = {
    "Tip: a wall hit by its own colour shrinks; any other colour makes it grow.",
    "Tired of ads between levels? Remove them for good in the settings.",
    "Tip: swipe left or right to swap the towers before the wall arrives.",
    "Tip: upgrade the gun of the tank you fire most from the lobby.",
};

// Three towers in the game's colours: the art every house ad carries.
void HouseAdArt(Transform& card, float y) {
  // The order gives the towers from left to right: (i - 1) * 150 puts them at x = -150, 0 and 150,
  // and at 110 wide they stand 40 apart.
  const std::array<Color, 3> colors = {Color::FromRgb(0x3d6fd9), Color::FromRgb(0xffc21a),
                                       Color::FromRgb(0xe8453c)};
  for (int i = 0; i < 3; ++i) {
    Image& tower = Panel(card, "Tower" + std::to_string(i), {0.5f, 0.5f}, {110, 150},
                         {(i - 1) * 150.0f, y}, colors[static_cast<std::size_t>(i)], 18);
    tower.raycastTarget = false;
  }
}

Image& AdBadge(Transform& card) {
  Image& badge = Panel(card, "AdBadge", {0, 1}, {72, 40}, {18, -18}, kAdBadge, 10);
  badge.raycastTarget = false;
  Label(badge.GetTransform(), "Text", "AD", 24,
        {.anchor = {0.5f, 0.5f}, .size = {72, 40}, .pos = {0, 0}}, Color::FromRgb(0x1c2740));
  return badge;
}

SceneObject& BuildInterstitial(Transform& root, HouseAdsUi& ui,
                               const std::shared_ptr<services::HouseAds>& service) {
  SceneObject& panel = Container(root, "AdInterstitial");
  Backdrop(panel.GetTransform(), "Shade", kAdShade);  // catches every touch under the ad
  Image& card = Panel(panel.GetTransform(), "Card", {0.5f, 0.5f}, {640, 980}, {0, 0}, kAdCard, 34);
  // Touches on the card fall through to the shade behind it, which swallows them; only the close
  // button reacts.
  card.raycastTarget = false;
  Transform& c = card.GetTransform();
  AdBadge(c);
  Label(c, "Title", "VARDO SIEGE", 64, {.anchor = {0.5f, 1}, .size = {600, 90}, .pos = {0, -90}},
        palette::kGold);
  HouseAdArt(c, 150);
  ui.tip = &Label(c, "Tip", kHouseAdTips[0], 32,
                  {.anchor = {0.5f, 0.5f}, .size = {560, 200}, .pos = {0, -110}});
  ui.closeIn =
      &Label(c, "CloseIn", "", 28, {.anchor = {0.5f, 0}, .size = {560, 50}, .pos = {0, 40}},
             palette::kSubtitle, FontWeight::Regular);
  // The button outlives any one call, so its handler keeps a weak pointer and does nothing once
  // the service is gone.
  std::weak_ptr<services::HouseAds> weak = service;
  Button& close = TextButton(
      c, "AdCloseButton", "\u2716", {1, 1}, {90, 90}, {-16, -16}, palette::kRedButton,
      [weak] {
        if (auto s = weak.lock()) s->Close();
      },
      40);
  ui.closeButton = &close.Owner();
  // Hidden until the service reports that closing is available; Update switches it on.
  close.Owner().SetActive(false);
  // Must start hidden: Update switches the panels only when the showing state changes, and that
  // state starts at None.
  panel.SetActive(false);
  return panel;
}

SceneObject& BuildRewarded(Transform& root, HouseAdsUi& ui,
                           const std::shared_ptr<services::HouseAds>& service) {
  SceneObject& panel = Container(root, "AdRewarded");
  Backdrop(panel.GetTransform(), "Shade", kAdShade);
  Image& card = Panel(panel.GetTransform(), "Card", {0.5f, 0.5f}, {640, 980}, {0, 0}, kAdCard, 34);
  card.raycastTarget = false;
  Transform& c = card.GetTransform();
  AdBadge(c);
  Label(c, "Title", "REWARDED AD", 42, {.anchor = {0.5f, 1}, .size = {600, 80}, .pos = {0, -90}},
        palette::kGold);
  HouseAdArt(c, 170);
  Label(c, "Offer", "Watch to the end to double this level's coins.", 30,
        {.anchor = {0.5f, 0.5f}, .size = {560, 100}, .pos = {0, -20}});
  Image& ring = Panel(c, "Countdown", {0.5f, 0.5f}, {160, 160}, {0, -190}, palette::kPanel, 80);
  // The circle replaces the panel's own sprite, and the Simple type draws it whole instead of
  // slicing it.
  ring.sprite = Sprites::Circle(128);
  ring.type = ImageType::Simple;
  ring.raycastTarget = false;
  // The "5" is only a starting text; Update writes the service's countdown over it when the ad
  // appears.
  ui.countdown =
      &Label(ring.GetTransform(), "Seconds", "5", 88,
             {.anchor = {0.5f, 0.5f}, .size = {160, 160}, .pos = {0, 0}}, palette::kGold);
  std::weak_ptr<services::HouseAds> weak = service;
  // Unlike the interstitial's close button, this one is there from the start, and the service
  // decides what a skip means for the reward.
  TextButton(
      c, "AdSkipButton", "SKIP", {0.5f, 0}, {300, 90}, {0, 40}, palette::kPanelLight,
      [weak] {
        if (auto s = weak.lock()) s->Skip();
      },
      34);
  panel.SetActive(false);
  return panel;
}

SceneObject& BuildBanner(Transform& root) {
  // Along the bottom edge, below the tanks' line: 86 px of the 1280.
  Image& strip = Panel(root, "AdBanner", {0.5f, 0}, {720, 86}, {0, 0}, kBannerColor, 0);
  // The strip takes no touches, so it does not block what lies under it.
  strip.raycastTarget = false;
  Transform& s = strip.GetTransform();
  Image& badge = Panel(s, "AdBadge", {0, 0.5f}, {60, 34}, {14, 0}, kAdBadge, 8);
  badge.raycastTarget = false;
  Label(badge.GetTransform(), "Text", "AD", 20,
        {.anchor = {0.5f, 0.5f}, .size = {60, 34}, .pos = {0, 0}}, Color::FromRgb(0x1c2740));
  Text& line = Label(s, "Line", "VARDO SIEGE: three towers, one siege. Play a level a day!", 24,
                     {.anchor = {0, 0.5f}, .size = {610, 80}, .pos = {90, 0}});
  line.alignment = TextAnchor::MiddleLeft;
  strip.Owner().SetActive(false);
  return strip.Owner();
}

}  // namespace

// Does nothing before the engine exists, so a call that early has to be repeated. Once the canvas
// is there, further calls leave it as it is, still tied to the service it was first given.
void HouseAdsUi::Ensure(const std::shared_ptr<services::HouseAds>& service) {
  if (!Engine::Exists()) return;
  if (Engine::Get().FindObjectOfType<HouseAdsUi>(true)) return;
  SceneObject& canvas = CreateCanvas(CanvasName, SortingOrder, &Engine::Get().PersistentScene());
  auto* ui = canvas.AddComponent<HouseAdsUi>();
  ui->ads = service;
  Transform& root = canvas.GetTransform();
  // The banner is built first so that the two full-screen ads, as later children, are drawn over
  // it.
  ui->banner = &BuildBanner(root);
  ui->interstitial = &BuildInterstitial(root, *ui, service);
  ui->rewarded = &BuildRewarded(root, *ui, service);
}

void HouseAdsUi::Update() {
  // The lock holds the service for the whole update; if it is gone, the canvas stays as it was
  // last set.
  auto service = ads.lock();
  if (!service) return;
  // Ticking comes before the snapshot, so the screen shows this frame's state and not the previous
  // one's.
  service->Tick();
  const services::HouseAds::ScreenState s = service->Screen();
  using Showing = services::HouseAds::Showing;
  if (s.showing != shown_) {
    if (s.showing == Showing::Interstitial && tip) {
      // The tip is chosen once per showing, and the remainder wraps the list: with four tips, the
      // fifth interstitial shows the first again.
      tip->text =
          Tr(kHouseAdTips[static_cast<std::size_t>(interstitialsShown_) % kHouseAdTips.size()]);
      ++interstitialsShown_;
    }
    shown_ = s.showing;
    if (interstitial) interstitial->SetActive(s.showing == Showing::Interstitial);
    if (rewarded) rewarded->SetActive(s.showing == Showing::Rewarded);
    // Minus one forces both counters to be written for the new ad, even if it starts at the number
    // the last one ended on.
    lastCountdown_ = -1;
    lastCloseIn_ = -1;
  }
  // Checked outside the block above because the banner can change while the full-screen state
  // stays the same.
  if (banner && banner->ActiveSelf() != s.banner) banner->SetActive(s.banner);
  if (s.showing == Showing::Interstitial) {
    if (closeButton && closeButton->ActiveSelf() != s.closeAvailable)
      closeButton->SetActive(s.closeAvailable);
    // Rounds up, so the player never reads 0 while still waiting. With a wait of 3 s, 0.5 s shown
    // gives 2.5 and reads 3. The tiny subtraction absorbs floating-point noise: at 2 s shown, a
    // remainder just over 1 still reads 1, not 2.
    const int secondsToClose =
        s.closeAvailable ? 0
                         : static_cast<int>(std::ceil(services::HouseAds::CloseAfterSeconds -
                                                      s.secondsShown - 1e-9));
    if (secondsToClose != lastCloseIn_ && closeIn) {
      lastCloseIn_ = secondsToClose;
      if (secondsToClose > 0) {
        // The number goes in after translation, since a language may place it elsewhere; a text
        // without the mark is shown unchanged.
        std::string line = Tr("You can close this ad in {0} s");
        if (const auto at = line.find("{0}"); at != std::string::npos)
          line.replace(at, 3, std::to_string(secondsToClose));
        closeIn->text = line;
      } else {
        closeIn->text.clear();
      }
    }
  } else if (s.showing == Showing::Rewarded && s.countdown != lastCountdown_) {
    // The label is rewritten only when the whole number changes, not every frame.
    lastCountdown_ = s.countdown;
    if (countdown) countdown->text = std::to_string(s.countdown);
  }
}

}  // namespace content::game
