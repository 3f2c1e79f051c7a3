#include "content/game/GameUi.hpp"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/LevelCaption.hpp"
#include "content/game/LevelProgressView.hpp"
#include "content/game/MonetisationUi.hpp"
#include "content/game/OnboardingUi.hpp"
#include "content/game/Pulse.hpp"
#include "content/game/StackLayout.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/camera/VSCameraState.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/settings/VSSettings.hpp"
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
  Label(title.GetTransform(), "Subtitle", "Осада Вардо", 34,
        {.anchor = {0.5f, 1}, .size = {700, 50}, .pos = {0, -236}}, palette::kGold,
        FontWeight::Regular);
  Panel(title.GetTransform(), "HintBack", {0.5f, 1}, {680, 84}, {0, -293}, kHud, 20).raycastTarget =
      false;
  Label(title.GetTransform(), "Hint",
        "Hold a tank to fire, swipe to swap the towers.\nДержи танк, чтобы стрелять, свайп меняет "
        "башни.",
        22, {.anchor = {0.5f, 1}, .size = {680, 70}, .pos = {0, -300}}, Color::FromRgb(0xe6efff),
        FontWeight::Regular);
  ui.SetTanksMenu(&Hidden(title));
}

// The play button and the level it starts.
void BuildStart(Transform& root, vs::VSUiManager& ui) {
  SceneObject& start = Container(root, "startUI");
  TextButton(start.GetTransform(), "StartButton", "PLAY", {0.5f, 0}, {420, 140}, {0, 300},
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
  Label(drawer.GetTransform(), "Subtitle", "Улучшения пушек", 26,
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
      root, "buttonUpgradeUI", "UPGRADES", {0.5f, 0}, {380, 112}, {0, 148}, palette::kOrange,
      [manager] {
        if (manager) manager->OpenUpgrade();
      },
      40);
  if (auto* caption = upgrade.Owner().GetTransform().Find("Caption"))
    RectOf(caption->Owner()).SetAnchoredPosition({26, 2});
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
  Label(bossInfo.GetTransform(), "Title", "BOSS FIGHT · БИТВА С БОССОМ", 34,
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
  Label(attackCard.GetTransform(), "Energy", "ENERGY · ЭНЕРГИЯ", 28,
        {.anchor = {0.5f, 1}, .size = {600, 44}, .pos = {0, -14}});
  ui.energyBossBattle = &Gauge(attackCard.GetTransform(), "energyBossBattle", {0.5f, 0}, {600, 50},
                               {0, 56}, palette::kOrange, 0);
  Label(attackCard.GetTransform(), "Tap", "TAP!", 30,
        {.anchor = {0.5f, 0}, .size = {300, 40}, .pos = {0, 10}}, palette::kGold);
  ui.panelBossAttack = &Hidden(bossAttack);
}

// ---- modal panels ------------------------------------------------------------------------

void LobbyButton(Transform& card, Vec2 at, Vec2 size) {
  TextButton(card, "LobbyButton", "LOBBY", {0.5f, 0.5f}, size, at, kBlueButton,
             OnSettings(&vs::ZRGameManagerSO::ButtonGoToLobby), 40);
}

void BuildLevelCompleted(Transform& root, vs::VSUiManager& ui) {
  SceneObject& completed = Container(root, "panelCompletedUI");
  Transform& card = Card(completed, {620, 720});
  Label(card, "Stars", "\u2605 \u2605 \u2605", 64,
        {.anchor = {0.5f, 0.5f}, .size = {500, 80}, .pos = {0, 270}}, palette::kGold);
  ui.textInfoLevelCompleted = &Label(card, "textInfoLevelCompleted", "Level 1 \n COMPLETED", 56,
                                     {.anchor = {0.5f, 0.5f}, .size = {600, 160}, .pos = {0, 130}});
  CoinIcon(card, "Coin", {0.5f, 0.5f}, 84, {-80, -20});
  Text& won = Label(card, "countMoneyFromWinPanel", "x0", 60,
                    {.anchor = {0.5f, 0.5f}, .size = {220, 84}, .pos = {76, -20}}, palette::kGold);
  won.alignment = TextAnchor::MiddleLeft;
  ui.countMoneyFromWinPanel = &won;
  BuildWatchAdButton(card, root, ui);
  LobbyButton(card, {-146, -230}, {260, 116});
  TextButton(card, "NextButton", "NEXT \u25B6", {0.5f, 0.5f}, {260, 116}, {146, -230},
             palette::kGreen, BetweenLevelsAction(), 40);
  ui.panelCompletedUI = &Hidden(completed);
}

void BuildLevelLost(Transform& root, vs::VSUiManager& ui) {
  SceneObject& lost = Container(root, "panelLevelLose");
  Transform& card = Card(lost, {620, 700});
  Label(card, "Title", "LEVEL FAILED", 58,
        {.anchor = {0.5f, 0.5f}, .size = {600, 80}, .pos = {0, 220}}, Color::FromRgb(0xff7a70));
  Label(card, "Subtitle", "Стена дошла до танков", 28,
        {.anchor = {0.5f, 0.5f}, .size = {600, 44}, .pos = {0, 150}}, palette::kSubtitle,
        FontWeight::Regular);
  CoinIcon(card, "Coin", {0.5f, 0.5f}, 84, {-80, 10});
  Text& kept = Label(card, "countMoneyFromLosePanel", "x0", 60,
                     {.anchor = {0.5f, 0.5f}, .size = {220, 84}, .pos = {76, 10}}, palette::kGold);
  kept.alignment = TextAnchor::MiddleLeft;
  ui.countMoneyFromLosePanel = &kept;
  LobbyButton(card, {-146, -220}, {260, 116});
  TextButton(card, "RetryButton", "RETRY \u21BB", {0.5f, 0.5f}, {260, 116}, {146, -220},
             palette::kOrange, BetweenLevelsAction(), 40);
  ui.panelLevelLose = &Hidden(lost);
}

void BuildPause(Transform& root, vs::VSUiManager& ui) {
  SceneObject& pause = Container(root, "panelPauseLevel");
  Transform& card = Card(pause, {560, 580});
  Label(card, "Title", "PAUSE", 64, {.anchor = {0.5f, 0.5f}, .size = {500, 90}, .pos = {0, 200}});
  Label(card, "Subtitle", "Пауза", 30, {.anchor = {0.5f, 0.5f}, .size = {500, 44}, .pos = {0, 132}},
        palette::kSubtitle, FontWeight::Regular);
  TextButton(card, "ResumeButton", "RESUME \u25B6", {0.5f, 0.5f}, {400, 120}, {0, 10},
             palette::kGreen, OnSettings(&vs::ZRGameManagerSO::PauseUnPause), 44);
  LobbyButton(card, {0, -150}, {400, 120});
  ui.panelPauseLevel = &Hidden(pause);
}

void BuildSettings(Transform& root, vs::VSUiManager& ui, GameUiParts& parts) {
  Ref<vs::VSUiManager> manager(&ui);
  SceneObject& settingsPanel = Container(root, "panelSettingsGame");
  Transform& card = Card(settingsPanel, {620, 640});
  Label(card, "Title", "SETTINGS", 56,
        {.anchor = {0.5f, 0.5f}, .size = {500, 80}, .pos = {0, 240}});
  Label(card, "Subtitle", "Настройки", 30,
        {.anchor = {0.5f, 0.5f}, .size = {500, 44}, .pos = {0, 180}}, palette::kSubtitle,
        FontWeight::Regular);
  // The settings live on the canvas, which is always active, so the stored settings apply
  // at the scene's start while the panel is still hidden.
  auto* settings = root.Owner().AddComponent<vs::VSSettings>();
  settings->allSoundsToggle = &ToggleRow(card, "SoundToggle", "SOUND · ЗВУК", 70);
  settings->toggleMusic = &ToggleRow(card, "MusicToggle", "MUSIC · МУЗЫКА", -40);
  settings->vibrationToggle = &ToggleRow(card, "VibrationToggle", "VIBRATION · ВИБРО", -150);
  parts.settings = settings;
  // The tutorial runs again at the next level start.
  TextButton(card, "ReplayTutorialButton", "TUTORIAL \u21BB", {0.5f, 0.5f}, {360, 88}, {0, -252},
             kBlueButton, ReplayTutorialAction(), 34);
  TextButton(
      card, "CloseButton", "\u2716", {1, 1}, {90, 90}, {-16, -16}, palette::kRedButton,
      [manager] {
        if (manager) manager->OpenPanelSettings(false);
      },
      40);
  BuildShopRows(settingsPanel.GetTransform(), root);
  ui.panelSettingsGame = &Hidden(settingsPanel);
}

void BuildBossCompleted(Transform& root, vs::VSUiManager& ui) {
  SceneObject& bossDone = Container(root, "panelBossCompleted");
  Transform& card = Card(bossDone, {600, 420});
  Label(card, "Title", "BOSS DEFEATED", 54,
        {.anchor = {0.5f, 0.5f}, .size = {560, 80}, .pos = {0, 60}}, palette::kGold);
  Label(card, "Subtitle", "Босс повержен!", 32,
        {.anchor = {0.5f, 0.5f}, .size = {560, 50}, .pos = {0, -20}}, Color::White(),
        FontWeight::Regular);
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
  // Damage numbers float over the HUD, under the modal panels.
  ui.contenSpawnUI = &Container(root, "contenSpawnUI");
  BuildLevelCompleted(root, ui);
  BuildLevelLost(root, ui);
  BuildPause(root, ui);
  BuildSettings(root, ui, parts);
  BuildBossCompleted(root, ui);
  // Last, so the tutorial's screens are drawn over every other panel.
  BuildOnboarding(root);
  return parts;
}

}  // namespace content::game
