#include "content/game/GameUi.hpp"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/FrameworkUi.hpp"
#include "content/game/BossTapWarning.hpp"
#include "content/game/DailyRewardsUi.hpp"
#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/GamepadMenus.hpp"
#include "content/game/LevelCaption.hpp"
#include "content/game/LevelProgressView.hpp"
#include "content/game/MonetisationUi.hpp"
#include "content/game/OnboardingUi.hpp"
#include "content/game/Pulse.hpp"
#include "content/game/StackLayout.hpp"
#include "content/game/ThreatCues.hpp"
#include "content/game/WallNumberSpacing.hpp"
#include "engine/Application.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/camera/VSCameraState.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/notifications/VSNotifications.hpp"
#include "game/settings/VSSettings.hpp"
#include "game/ui/VSLanguage.hpp"
#include "game/ui/VSUIToggle.hpp"
#include "game/ui/VSUiManager.hpp"

namespace content::game {

namespace {

using namespace engine;
using namespace engine::ui;

constexpr Color kDim{0.02f, 0.03f, 0.08f, 0.62f};
constexpr Color kHud{0.04f, 0.07f, 0.15f, 0.62f};
constexpr Color kBlueButton = Color::FromRgb(0x3d6fd9);

// The menu buttons call the gameplay settings the manager runs with.
std::function<void()> OnSettings(void (vs::ZRGameManagerSO::*operation)()) {
  return [operation] {
    if (!vs::ZRGameManager::HasInstance()) return;
    if (vs::ZRGameManagerSO* so = vs::ZRGameManager::Instance()->Settings()) (so->*operation)();
  };
}

// Shows its source text with the spaces before and after each line break left out.
class TrimmedLinesLabel : public Component {
 public:
  Ref<Text> source;
  Ref<Text> shown;

  void LateUpdate() override {
    if (!source || !shown || source->text == seen_) return;
    seen_ = source->text;
    std::string out;
    out.reserve(seen_.size());
    for (std::size_t i = 0; i < seen_.size(); ++i) {
      if (seen_[i] == ' ' &&
          (i + 1 == seen_.size() || seen_[i + 1] == '\n' || (i > 0 && seen_[i - 1] == '\n')))
        continue;
      out += seen_[i];
    }
    shown->text = out;
  }

 private:
  std::string seen_;
};

// Keeps the fullscreen toggle showing the window's state each time the settings open.
class FullscreenToggleSync : public Component {
 public:
  Ref<vs::VSUIToggle> toggle;
  void OnEnable() override;
};

// Keeps the reminder switch showing the stored choice each time the settings open.
class RemindersToggleSync : public Component {
 public:
  Ref<vs::VSUIToggle> toggle;
  void OnEnable() override {
    if (toggle && toggle->CurrentState() != vs::VSNotifications::RemindersOn())
      toggle->SetCurrentState(vs::VSNotifications::RemindersOn());
  }
};

// Keeps the language button naming the language in use, however it was chosen.
class LanguageNameCaption : public Component {
 public:
  Ref<Text> caption;
  void OnEnable() override { Update(); }
  void Update() override;

 private:
  int shown_ = -1;
};

SceneObject& Hidden(SceneObject& o) {
  o.SetActive(false);
  return o;
}

// A modal card: a dimmed screen with a rounded card in the middle; returns the card.
Transform& Card(SceneObject& panel, Vec2 size, Color color = palette::kPanel) {
  Backdrop(panel.GetTransform(), "Dim", kDim);
  Image& card = Panel(panel.GetTransform(), "Card", {0.5f, 0.5f}, size, {0, 0}, color, 34);
  card.raycastTarget = false;
  return card.GetTransform();
}

std::shared_ptr<Sprite> ToggleSprite(bool on) {
  static std::shared_ptr<Sprite> sprites[2];
  auto& s = sprites[on ? 1 : 0];
  if (s) return s;
  s = Sprites::FromCoverage(128, 64, [on](float x, float y) {
    // A pill; switched on it is filled and the knob sits right, off it is a rim with the knob left.
    const float r = 30, cy = 32;
    const float cx = std::fmin(std::fmax(x, 32.0f), 96.0f);
    const float d = std::hypot(x - cx, y - cy);
    const float knobX = on ? 96.0f : 32.0f;
    const float knob = std::hypot(x - knobX, y - cy);
    if (knob < 22) return on ? 0.0f : 1.0f;
    if (d > r) return 0.0f;
    if (on) return knob < 26 ? 0.0f : 1.0f;
    return d > r - 5 ? 1.0f : 0.0f;
  });
  return s;
}

vs::VSUIToggle& ToggleRow(Transform& card, const std::string& name, const std::string& caption,
                          float y) {
  Text& label = Label(card, name + "Label", caption, 30,
                      {.anchor = {0, 0.5f}, .size = {360, 60}, .pos = {40, y}});
  label.alignment = TextAnchor::MiddleLeft;
  auto& o = CreateUiObject(name, card);
  RectOf(o).Place({1, 0.5f}, {150, 76}, {-40, y});
  auto* image = o.AddComponent<Image>();
  image->color = Color::FromRgb(0x8ef0a8);
  auto* toggle = o.AddComponent<vs::VSUIToggle>();
  toggle->thisIcons = image;
  toggle->imageOnToggle = ToggleSprite(true);
  toggle->imageOffToggle = ToggleSprite(false);
  // Shown on until the settings put the stored state on it at the scene's start.
  toggle->SetCurrentState(true);
  Ref<vs::VSUIToggle> self(toggle);
  o.AddComponent<Button>()->onClick += [self] {
    if (self) self->Click();
  };
  return *toggle;
}

// ---- heads-up display ----------------------------------------------------------------------

// The coins, top left.
void BuildMoney(Transform& root, vs::VSUiManager& ui) {
  Image& money = Panel(root, "moneyUI", {0, 1}, {232, 80}, {18, -18}, kHud, 40);
  money.raycastTarget = false;
  CoinIcon(money.GetTransform(), "Coin", {0, 0.5f}, 60, {10, 0});
  Text& coins = Label(money.GetTransform(), "coinsUiText", "0", 42,
                      {.anchor = {1, 0.5f}, .size = {150, 70}, .pos = {-18, 0}});
  coins.alignment = TextAnchor::MiddleRight;
  ui.moneyUI = &Hidden(money.Owner());
  ui.coinsUiText = &coins;
}

// The level and how far through it the player is, with the pause button.
void BuildLevelProgress(Transform& root, vs::VSUiManager& ui) {
  SceneObject& progress = Container(root, "progressUI");
  Image& progressCard =
      Panel(progress.GetTransform(), "Card", {0.5f, 1}, {290, 104}, {62, -18}, kHud, 30);
  progressCard.raycastTarget = false;
  auto* view = progressCard.Owner().AddComponent<LevelProgressView>();
  view->levelText = &Label(progressCard.GetTransform(), "Level", "LEVEL 1", 26,
                           {.anchor = {0.5f, 1}, .size = {280, 36}, .pos = {0, -6}});
  view->gauge = &Gauge(progressCard.GetTransform(), "Gauge", {0.5f, 0}, {260, 40}, {0, 14},
                       palette::kGreen, 0);
  view->countText = &Label(progressCard.GetTransform(), "Count", "0/0", 26,
                           {.anchor = {0.5f, 0}, .size = {260, 40}, .pos = {0, 14}});
  TextButton(progress.GetTransform(), "PauseButton", "\u2016", {1, 1}, {96, 96}, {-18, -18},
             kBlueButton, OnSettings(&vs::ZRGameManagerSO::PauseGame), 48);
  ui.progressUI = &Hidden(progress);
}

// The rows the active and the passive buffs line up in.
void BuildBuffCells(Transform& root, vs::VSUiManager& ui, GameUiParts& parts) {
  SceneObject& buffs = Container(root, "panelBuffUI");
  auto makeCells = [&](const char* name, float y) {
    auto& cells = CreateUiObject(name, buffs.GetTransform());
    RectOf(cells).Place({0, 1}, {100, 124}, {18, y});
    // The cells are laid out on the row's pivot: in its middle, so the first cell (and its
    // caption, wider than the cell) stays inside the screen's left edge.
    RectOf(cells).pivot = {0.5f, 0.5f};
    RectOf(cells).SetAnchoredPosition({18 + 50 + 8, y - 62});
    auto* layout = cells.AddComponent<StackLayout>();
    layout->step = {108, 0};
    layout->centred = false;
    return &cells;
  };
  parts.activeBuffCells = makeCells("contentBuff", -140);
  parts.passiveBuffCells = makeCells("ContentPassBuff", -272);
  ui.panelBuffUI = &Hidden(buffs);
}

// The lobby's title and the hint on how to play.
void BuildTitle(Transform& root, vs::VSUiManager& ui) {
  SceneObject& title = Container(root, "tanksMenu");
  Label(title.GetTransform(), "Title", "VARDO SIEGE", 70,
        {.anchor = {0.5f, 1}, .size = {700, 90}, .pos = {0, -150}});
  Panel(title.GetTransform(), "HintBack", {0.5f, 1}, {680, 84}, {0, -293}, kHud, 20).raycastTarget =
      false;
  Label(title.GetTransform(), "Hint", "Hold a tank to fire, swipe to swap the towers.", 24,
        {.anchor = {0.5f, 1}, .size = {660, 70}, .pos = {0, -300}}, Color::FromRgb(0xe6efff),
        FontWeight::Regular)
      .Owner()
      .AddComponent<DeviceHint>();
  ui.SetTanksMenu(&Hidden(title));
}

// The play button and the level it starts.
void BuildStart(Transform& root, vs::VSUiManager& ui) {
  SceneObject& start = Container(root, "startUI");
  TextButton(start.GetTransform(), "StartButton", "PLAY", {0.5f, 0}, {400, 140}, {0, 300},
             palette::kGreen, OnSettings(&vs::ZRGameManagerSO::ButtonStartGame), 68);
  start.AddComponent<LevelCaption>()->text =
      &Label(start.GetTransform(), "NextLevel", "LEVEL 1", 34,
             {.anchor = {0.5f, 0}, .size = {420, 50}, .pos = {0, 452}});
  ui.startUI = &Hidden(start);
}

// The upgrade drawer: it rests below the screen and slides up over the lobby.
void BuildUpgradeDrawer(Transform& root, vs::VSUiManager& ui, GameUiParts& parts) {
  SceneObject& drawerPanel = Container(root, "panelUpgradeUI");
  auto point = [&](const char* name, float y) {
    auto& p = CreateUiObject(name, drawerPanel.GetTransform());
    RectOf(p).Place({0.5f, 0}, {10, 10}, {0, y});
    return &p;
  };
  ui.pointEnabledUpgrade = point("pointEnabledUpgrade", 272);
  ui.pointDisableUpgrade = point("pointDisableUpgrade", -700);
  Image& drawer = Panel(drawerPanel.GetTransform(), "contentUpgrade", {0.5f, 0}, {690, 660},
                        {0, -700}, palette::kPanel, 34);
  Label(drawer.GetTransform(), "Title", "UPGRADES", 46,
        {.anchor = {0.5f, 1}, .size = {600, 64}, .pos = {0, -22}});
  Label(drawer.GetTransform(), "Subtitle", "Each gun level: +1 damage for its tank", 24,
        {.anchor = {0.5f, 1}, .size = {600, 40}, .pos = {0, -80}}, palette::kSubtitle,
        FontWeight::Regular);
  auto& rows = CreateUiObject("Rows", drawer.GetTransform());
  RectOf(rows).Place({0.5f, 0.5f}, {640, 150}, {0, -50});
  rows.AddComponent<StackLayout>()->step = {0, -162};
  parts.upgradeRows = &rows;
  ui.contentUpgrade = &drawer.Owner();
  ui.panelUpgradeUI = &drawerPanel;
}

// The button that opens the drawer, with its arrow and the mark that something can be bought.
void BuildUpgradeButton(Transform& root, vs::VSUiManager& ui) {
  Ref<vs::VSUiManager> manager(&ui);
  Button& upgrade = TextButton(
      root, "buttonUpgradeUI", "UPGRADES", {0.5f, 0}, {400, 112}, {0, 148}, palette::kOrange,
      [manager] {
        if (manager) manager->OpenUpgrade();
      },
      40);
  // The caption keeps clear of the arrow at the button's left.
  if (auto* caption = upgrade.Owner().GetTransform().Find("Caption")) {
    RectOf(caption->Owner()).sizeDelta = {310, 112};
    RectOf(caption->Owner()).SetAnchoredPosition({35, 2});
  }
  auto& arrow = CreateUiObject("Arrow", upgrade.GetTransform());
  RectOf(arrow).Place({0, 0.5f}, {44, 44}, {26, 2});
  auto* arrowImage = arrow.AddComponent<Image>();
  arrowImage->sprite = UpArrowSprite();
  arrowImage->raycastTarget = false;
  ui.buttonUpgradeArrow = arrowImage;
  Image& hint = Panel(upgrade.GetTransform(), "tapUpgrade", {1, 1}, {60, 60}, {16, 16},
                      palette::kRedButton, 30);
  hint.sprite = Sprites::Circle(64);
  hint.type = ImageType::Simple;
  hint.raycastTarget = false;
  Label(hint.GetTransform(), "Mark", "!", 40,
        {.anchor = {0.5f, 0.5f}, .size = {60, 60}, .pos = {0, 1}});
  hint.Owner().AddComponent<Pulse>();
  ui.tapUpgrade = &Hidden(hint.Owner());
  ui.buttonUpgradeUI = &Hidden(upgrade.Owner());
}

void BuildSettingsButton(Transform& root, vs::VSUiManager& ui) {
  Ref<vs::VSUiManager> manager(&ui);
  Button& settings = TextButton(
      root, "buttonOpenSettings", "\u2699", {1, 1}, {96, 96}, {-18, -18}, kBlueButton,
      [manager] {
        if (manager) manager->OpenPanelSettings(true);
      },
      52);
  ui.buttonOpenSettings = &Hidden(settings.Owner());
}

// The count before a level starts.
void BuildCountdown(Transform& root, vs::VSUiManager& ui) {
  SceneObject& timer = Container(root, "timerStartUI");
  Label(timer.GetTransform(), "Ready", "READY?", 60,
        {.anchor = {0.5f, 0.5f}, .size = {600, 90}, .pos = {0, 120}});
  Label(timer.GetTransform(), "Count", "3", 180,
        {.anchor = {0.5f, 0.5f}, .size = {400, 220}, .pos = {0, -40}}, palette::kGold);
  ui.timerStartUI = &Hidden(timer);
}

// Nothing in the game opens the boss info status; its panel names the fight.
void BuildBossInfo(Transform& root, vs::VSUiManager& ui) {
  SceneObject& bossInfo = Container(root, "panelBossInfo");
  Label(bossInfo.GetTransform(), "Title", "BOSS FIGHT", 34,
        {.anchor = {0.5f, 1}, .size = {684, 50}, .pos = {0, -100}}, palette::kGold);
  ui.panelBossInfo = &Hidden(bossInfo);
}

// The fight itself shows both healths at the top and the energy the taps charge below.
void BuildBossAttack(Transform& root, vs::VSUiManager& ui) {
  SceneObject& bossAttack = Container(root, "panelBossAttack");
  Image& bossCard =
      Panel(bossAttack.GetTransform(), "Healths", {0.5f, 1}, {684, 150}, {0, -140}, kHud, 26);
  bossCard.raycastTarget = false;
  Label(bossCard.GetTransform(), "You", "YOU", 26,
        {.anchor = {0, 1}, .size = {120, 40}, .pos = {20, -14}});
  ui.healsPlayerBossBattle = &Gauge(bossCard.GetTransform(), "healsPlayerBossBattle", {0, 1},
                                    {500, 34}, {150, -18}, palette::kGreen);
  Label(bossCard.GetTransform(), "Boss", "BOSS", 26,
        {.anchor = {0, 0}, .size = {120, 40}, .pos = {20, 22}});
  ui.healsBossBossBattle = &Gauge(bossCard.GetTransform(), "healsBossBossBattle", {0, 0}, {500, 34},
                                  {150, 26}, palette::kRedButton);
  Image& attackCard =
      Panel(bossAttack.GetTransform(), "Card", {0.5f, 0}, {684, 180}, {0, 200}, kHud, 26);
  attackCard.raycastTarget = false;
  Label(attackCard.GetTransform(), "Energy", "ENERGY: TAP FAST!", 28,
        {.anchor = {0.5f, 1}, .size = {600, 44}, .pos = {0, -14}});
  ui.energyBossBattle = &Gauge(attackCard.GetTransform(), "energyBossBattle", {0.5f, 0}, {600, 50},
                               {0, 56}, palette::kOrange, 0);
  Label(attackCard.GetTransform(), "Tap", "TAP!", 30,
        {.anchor = {0.5f, 0}, .size = {300, 40}, .pos = {0, 10}}, palette::kGold);
  // Over the gauge, while the taps have run out: the boss strikes when the player stops.
  Image& warning = Panel(bossAttack.GetTransform(), "TapWarning", {0.5f, 0}, {640, 64}, {0, 400},
                         palette::kRedButton, 22);
  warning.raycastTarget = false;
  Label(warning.GetTransform(), "Text", "KEEP TAPPING! The boss strikes", 28,
        {.anchor = {0.5f, 0.5f}, .size = {620, 56}, .pos = {0, 0}});
  warning.Owner().AddComponent<Pulse>()->amplitude = 0.05f;
  bossAttack.AddComponent<BossTapWarning>()->warning = &Hidden(warning.Owner());
  ui.panelBossAttack = &Hidden(bossAttack);
}

// A red mark on each lane whose wall is close to the tanks, and the red flash of a wall
// reaching them.
void BuildThreatCues(Transform& root) {
  SceneObject& cues = Container(root, "ThreatCues");
  auto* danger = cues.AddComponent<DangerCue>();
  for (int lane = 0; lane < vs::kLaneCount; ++lane) {
    Image& marker = Panel(cues.GetTransform(), "Danger" + std::to_string(lane + 1), {0.5f, 0.5f},
                          {180, 44}, {0, 0}, palette::kRedButton, 22);
    marker.raycastTarget = false;
    Hidden(marker.Owner());
    danger->markers[static_cast<std::size_t>(lane)] = &marker;
  }
  Image& flash = Backdrop(cues.GetTransform(), "HitFlash", Color::FromRgb(0xff3020));
  flash.raycastTarget = false;
  Hidden(flash.Owner());
  cues.AddComponent<WallHitCue>()->flash = &flash;
  cues.AddComponent<WallNumberSpacing>();
}

// ---- modal panels ------------------------------------------------------------------------

void LobbyButton(Transform& card, Vec2 at, Vec2 size) {
  TextButton(card, "LobbyButton", "LOBBY", {0.5f, 0.5f}, size, at, kBlueButton,
             OnSettings(&vs::ZRGameManagerSO::ButtonGoToLobby), 40);
}

void BuildLevelCompleted(Transform& root, vs::VSUiManager& ui) {
  SceneObject& completed = Container(root, "panelCompletedUI");
  Transform& card = Card(completed, {620, 780});
  ui.starsText =
      &Label(card, "Stars", "\u2605 \u2605 \u2605", 64,
             {.anchor = {0.5f, 0.5f}, .size = {500, 80}, .pos = {0, 310}}, palette::kGold);
  // The boss fight's multiplier under the stars it earned.
  ui.multiplierText = &Label(card, "Multiplier", "\u00d71.0", 40,
                             {.anchor = {0.5f, 0.5f}, .size = {300, 56}, .pos = {0, 240}},
                             Color::FromRgb(0xffe9a8));
  // The manager writes "Level 1 \n COMPLETED" on a text kept out of sight; the one shown has
  // the spaces around the line break trimmed, so each line is centred on its own.
  const Placement levelPlace{.anchor = {0.5f, 0.5f}, .size = {600, 150}, .pos = {0, 120}};
  Text& levelText = Label(card, "textInfoLevelCompleted", "Level 1 \n COMPLETED", 54, levelPlace);
  levelText.color.a = 0;
  levelText.shadow = false;
  auto* trimmed = levelText.Owner().AddComponent<TrimmedLinesLabel>();
  trimmed->source = &levelText;
  trimmed->shown = &Label(card, "LevelCompletedShown", "Level 1\nCOMPLETED", 54, levelPlace);
  ui.textInfoLevelCompleted = &levelText;
  CoinIcon(card, "Coin", {0.5f, 0.5f}, 84, {-80, -20});
  Text& won = Label(card, "countMoneyFromWinPanel", "x0", 60,
                    {.anchor = {0.5f, 0.5f}, .size = {220, 84}, .pos = {76, -20}}, palette::kGold);
  won.alignment = TextAnchor::MiddleLeft;
  ui.countMoneyFromWinPanel = &won;
  BuildWatchAdButton(card, root, ui);
  LobbyButton(card, {-146, -280}, {260, 116});
  TextButton(card, "NextButton", "NEXT \u25B6", {0.5f, 0.5f}, {260, 116}, {146, -280},
             palette::kGreen, BetweenLevelsAction(), 40);
  ui.panelCompletedUI = &Hidden(completed);
}

void BuildLevelLost(Transform& root, vs::VSUiManager& ui) {
  SceneObject& lost = Container(root, "panelLevelLose");
  Transform& card = Card(lost, {620, 700});
  Label(card, "Title", "LEVEL FAILED", 42,
        {.anchor = {0.5f, 0.5f}, .size = {600, 80}, .pos = {0, 250}}, Color::FromRgb(0xff7a70));
  // Why: a wall reached the tanks, or the boss won the fight.
  ui.loseReasonText = &Label(card, "Reason", "A wall reached the tanks", 28,
                             {.anchor = {0.5f, 0.5f}, .size = {600, 44}, .pos = {0, 180}},
                             palette::kSubtitle, FontWeight::Regular);
  // After a loss, the way to a stronger gun when the player can pay for one.
  Image& hint =
      Panel(card, "UpgradeHint", {0.5f, 0.5f}, {560, 76}, {0, -100}, palette::kPanelLight, 20);
  hint.raycastTarget = false;
  Label(hint.GetTransform(), "Text", "You can afford an upgrade: try UPGRADES in the lobby", 22,
        {.anchor = {0.5f, 0.5f}, .size = {540, 70}, .pos = {0, 0}}, palette::kGold,
        FontWeight::Regular);
  ui.loseUpgradeHint = &Hidden(hint.Owner());
  CoinIcon(card, "Coin", {0.5f, 0.5f}, 84, {-80, 40});
  Text& kept = Label(card, "countMoneyFromLosePanel", "x0", 60,
                     {.anchor = {0.5f, 0.5f}, .size = {220, 84}, .pos = {76, 40}}, palette::kGold);
  kept.alignment = TextAnchor::MiddleLeft;
  ui.countMoneyFromLosePanel = &kept;
  LobbyButton(card, {-146, -240}, {260, 116});
  TextButton(card, "RetryButton", "RETRY \u21BB", {0.5f, 0.5f}, {260, 116}, {146, -240},
             palette::kOrange, BetweenLevelsAction(), 36);
  ui.panelLevelLose = &Hidden(lost);
}

void BuildPause(Transform& root, vs::VSUiManager& ui) {
  SceneObject& pause = Container(root, "panelPauseLevel");
  Transform& card = Card(pause, {560, 580});
  Label(card, "Title", "PAUSE", 64, {.anchor = {0.5f, 0.5f}, .size = {500, 90}, .pos = {0, 180}});
  TextButton(card, "ResumeButton", "RESUME \u25B6", {0.5f, 0.5f}, {400, 120}, {0, 10},
             palette::kGreen, OnSettings(&vs::ZRGameManagerSO::PauseUnPause), 40);
  LobbyButton(card, {0, -150}, {400, 120});
  ui.panelPauseLevel = &Hidden(pause);
}

// A row with a caption on the left and a wide button on the right, for choices that are not
// on/off (the language).
Button& ChoiceRow(Transform& card, const std::string& name, const std::string& caption, float y,
                  const std::string& choice, std::function<void()> onClick) {
  Text& label = Label(card, name + "Label", caption, 30,
                      {.anchor = {0, 0.5f}, .size = {300, 60}, .pos = {40, y}});
  label.alignment = TextAnchor::MiddleLeft;
  return TextButton(card, name, choice, {1, 0.5f}, {240, 76}, {-40, y}, kBlueButton,
                    std::move(onClick), 28);
}

// The language button shows the language in use, in that language, and switches to the other.
const char* LanguageName(vs::Language language) {
  return language == vs::Language::Russian ? "РУССКИЙ" : "ENGLISH";
}

void LanguageNameCaption::Update() {
  if (shown_ == vs::VSLanguage::Generation() || !caption) return;
  shown_ = vs::VSLanguage::Generation();
  caption->text = LanguageName(vs::VSLanguage::Current());
}

engine::Window* WindowBackend() {
  auto* render = RenderSystem::Current();
  return render ? render->Backend().GetWindow() : nullptr;
}

void FullscreenToggleSync::OnEnable() {
  auto* window = WindowBackend();
  // Set only when it differs: a set raises the toggle's event.
  const bool on = window && window->Fullscreen();
  if (toggle && toggle->CurrentState() != on) toggle->SetCurrentState(on);
}

// The settings card, top to bottom: the title, one row per switch or choice (the reminder switch
// last, with room for its one-line note), the shop, then the tutorial and about buttons side by
// side and the quit button. Rows are 76 high, 84 apart, their captions 40 in from the card's left
// edge and their controls 40 in from its right.
constexpr float kSettingsRowStep = 84;
constexpr float kSettingsFirstRow = 462;

float SettingsRowY(int row) {
  return kSettingsFirstRow - kSettingsRowStep * static_cast<float>(row);
}

void BuildSettings(Transform& root, vs::VSUiManager& ui, GameUiParts& parts) {
  Ref<vs::VSUiManager> manager(&ui);
  SceneObject& settingsPanel = Container(root, "panelSettingsGame");
  Transform& card = Card(settingsPanel, {660, 1256});
  Label(card, "Title", "SETTINGS", 56,
        {.anchor = {0.5f, 0.5f}, .size = {420, 80}, .pos = {0, 556}});
  // The settings live on the canvas, which is always active, so the stored settings apply
  // at the scene's start while the panel is still hidden.
  auto* settings = root.Owner().AddComponent<vs::VSSettings>();
  settings->allSoundsToggle = &ToggleRow(card, "SoundToggle", "SOUND", SettingsRowY(0));
  settings->toggleMusic = &ToggleRow(card, "MusicToggle", "MUSIC", SettingsRowY(1));
  settings->vibrationToggle = &ToggleRow(card, "VibrationToggle", "VIBRATION", SettingsRowY(2));
  parts.settings = settings;
  // The player's own switches (sharing analytics), one row each from here down.
  BuildUserSettingsRows(card, SettingsRowY(3), kSettingsRowStep);

  // The language: every label follows at once; texts the game writes follow at their next change.
  Button& language = ChoiceRow(card, "LanguageButton", "LANGUAGE", SettingsRowY(4),
                               LanguageName(vs::VSLanguage::Current()), nullptr);
  language.Owner().AddComponent<LanguageNameCaption>()->caption =
      language.GetTransform().Find("Caption")->Owner().GetComponent<Text>();
  language.onClick += [] {
    vs::VSLanguage::Set(vs::VSLanguage::Current() == vs::Language::Russian ? vs::Language::English
                                                                           : vs::Language::Russian);
  };

  // Fullscreen on a desktop window; in a headless run there is no window and it does nothing.
  vs::VSUIToggle& fullscreen = ToggleRow(card, "FullscreenToggle", "FULLSCREEN", SettingsRowY(5));
  fullscreen.SetCurrentState(false);
  Ref<vs::VSUIToggle> fullscreenRef(&fullscreen);
  fullscreen.OnValueChanged += [](bool on) {
    if (auto* window = WindowBackend(); window && window->Fullscreen() != on)
      window->ToggleFullscreen();
  };
  // The toggle shows the window's state whenever the panel opens (Alt+Enter changes it too).
  settingsPanel.AddComponent<FullscreenToggleSync>()->toggle = fullscreenRef;
  parts.settingsCard = &card;

  // The daily reminder. Turning it on is the player's own action, the moment a browser lets the
  // game ask for its leave to show notifications.
  vs::VSUIToggle& reminders = ToggleRow(card, "RemindersToggle", "REMINDERS", SettingsRowY(6));
  reminders.SetCurrentState(vs::VSNotifications::RemindersOn());
  reminders.OnValueChanged += [](bool on) {
    if (on != vs::VSNotifications::RemindersOn()) vs::VSNotifications::SetRemindersOn(on);
  };
  settingsPanel.AddComponent<RemindersToggleSync>()->toggle = Ref<vs::VSUIToggle>(&reminders);
  // Where nothing can remind the player once the game is closed (a web page), the player reads
  // so under the switch.
  Text& remindersNote =
      Label(card, "RemindersNote", "Reminders come only while this page is open in a tab", 20,
            {.anchor = {0.5f, 0.5f}, .size = {580, 36}, .pos = {0, SettingsRowY(6) - 57}},
            palette::kSubtitle, FontWeight::Regular);
  remindersNote.Owner().SetActive(!engine::platform::Notifications().ShowsAfterClose());

  // Remove ads and the donation, on a section of their own under the rows.
  BuildShopRows(card, {0, -272}, root);

  // The tutorial runs again at the next level start.
  TextButton(card, "ReplayTutorialButton", "TUTORIAL \u21BB", {0.5f, 0.5f}, {280, 84}, {-150, -477},
             kBlueButton, ReplayTutorialAction(), 32);
  BuildAboutButton(card, {150, -477}, {280, 84});
  TextButton(
      card, "QuitButton", "QUIT GAME", {0.5f, 0.5f}, {380, 84}, {0, -577}, palette::kRedButton,
      [] { Application::Quit(); }, 32);
  TextButton(
      card, "CloseButton", "\u2716", {1, 1}, {90, 90}, {-16, -16}, palette::kRedButton,
      [manager] {
        if (manager) manager->OpenPanelSettings(false);
      },
      40);
  ui.panelSettingsGame = &Hidden(settingsPanel);
}

void BuildBossCompleted(Transform& root, vs::VSUiManager& ui) {
  SceneObject& bossDone = Container(root, "panelBossCompleted");
  Transform& card = Card(bossDone, {600, 420});
  Label(card, "Title", "BOSS DEFEATED", 50,
        {.anchor = {0.5f, 0.5f}, .size = {560, 80}, .pos = {0, 20}}, palette::kGold);
  ui.panelBossCompleted = &Hidden(bossDone);
}

}  // namespace

GameUiParts BuildGameUi(Scene& scene, vs::VSCameraState* cameraState) {
  GameUiParts parts;
  SceneObject& canvas = CreateCanvas("GameCanvas", 0, &scene);
  parts.canvas = &canvas.GetTransform();
  Transform& root = canvas.GetTransform();
  auto& ui = *canvas.AddComponent<vs::VSUiManager>();
  parts.manager = &ui;
  ui.cameraState = cameraState;

  // In drawing order: the heads-up display first, the modal panels over it.
  BuildMoney(root, ui);
  BuildLevelProgress(root, ui);
  BuildBuffCells(root, ui, parts);
  BuildTitle(root, ui);
  BuildStart(root, ui);
  BuildUpgradeDrawer(root, ui, parts);
  BuildUpgradeButton(root, ui);
  BuildSettingsButton(root, ui);
  BuildCountdown(root, ui);
  BuildBossInfo(root, ui);
  BuildBossAttack(root, ui);
  BuildThreatCues(root);
  // Damage numbers float over the HUD, under the modal panels.
  ui.contenSpawnUI = &Container(root, "contenSpawnUI");
  BuildLevelCompleted(root, ui);
  BuildLevelLost(root, ui);
  BuildPause(root, ui);
  BuildSettings(root, ui, parts);
  BuildDailyRewards(root, ui);
  BuildBossCompleted(root, ui);
  // Last, so the tutorial's screens are drawn over every other panel.
  BuildOnboarding(root);
  AddGamepadMenuFocus(root);  // its frame over everything
  return parts;
}

}  // namespace content::game
