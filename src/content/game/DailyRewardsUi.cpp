#include "content/game/DailyRewardsUi.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/Pulse.hpp"
#include "engine/Resources.hpp"
#include "engine/anim/AnimationCurve.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/dailyrewards/VSDailyReward.hpp"
#include "game/dailyrewards/VSDailyRewardSoBuff.hpp"
#include "game/dailyrewards/VSRewardButton.hpp"
#include "game/dailyrewards/VSRewardOpenButton.hpp"
#include "game/ui/VSUiManager.hpp"
#include "monetisation/TovuDailyRewards.hpp"
#include "monetisation/TovuDailyRewardsSettingsSo.hpp"

namespace content::game {

namespace {

using namespace engine;
using namespace engine::ui;

constexpr Color kDailyDim{0.02f, 0.03f, 0.08f, 0.62f};
constexpr Color kDailyButton = Color::FromRgb(0x8e5cf0);
constexpr Color kDailyTaken = Color::FromRgb(0x8ef0a8);
constexpr Color kDailyGrey{0.06f, 0.08f, 0.13f, 0.62f};
// The last day is laid out apart from the grid. With 8 here, day 7 would land in the third row at
// y = 124 - 2 * 212 = -300, on top of the wide prize.
constexpr int kDailyDays = 7;

// A gift box: the box and lid in one colour, the ribbon cut out of them.
std::shared_ptr<Sprite> GiftBoxSprite() {
  // Drawn on the first call and shared by each later icon.
  static std::shared_ptr<Sprite> sprite;
  if (sprite) return sprite;
  sprite = Sprites::FromCoverage(96, 96, [](float x, float y) {
    // A gap 14 wide, x from 41 to 55, is left empty through box and lid; the ribbon sprite fills
    // it using the same 96 by 96 grid, so the two shapes must change together.
    const bool ribbon = std::fabs(x - 48) < 7;
    const bool box = x > 14 && x < 82 && y > 8 && y < 54;
    const bool lid = x > 8 && x < 88 && y > 58 && y < 74;
    if ((box || lid) && !ribbon) return 1.0f;
    return 0.0f;
  });
  return sprite;
}

// The ribbon and its bow, drawn over the box in another colour.
std::shared_ptr<Sprite> GiftRibbonSprite() {
  static std::shared_ptr<Sprite> sprite;
  if (sprite) return sprite;
  sprite = Sprites::FromCoverage(96, 96, [](float x, float y) {
    const bool band = std::fabs(x - 48) < 7 && y > 8 && y < 74;
    // Fills the slit between the box, which ends at y 54, and the lid, which starts at 58.
    const bool lidBand = y > 54 && y <= 58 && x > 14 && x < 82;
    // Distance from each loop's centre, scaled so that 1 is the edge of an ellipse with radii 13
    // and 8. Keeping only 0.45 to 1 makes a hollow loop: (46, 82) gives 10 / 13 = 0.77 and is
    // drawn, while the centre (36, 82) gives 0 and stays clear.
    const float left = std::hypot((x - 36) / 13, (y - 82) / 8);
    const float right = std::hypot((x - 60) / 13, (y - 82) / 8);
    const bool bow = (left < 1 && left > 0.45f) || (right < 1 && right > 0.45f);
    return band || lidBand || bow ? 1.0f : 0.0f;
  });
  return sprite;
}

// The ribbon is a child stretched over the box, so both sprites keep the same scale at whatever
// size is asked for. Neither image takes raycasts, which leaves taps to the button underneath. The
// box image is returned.
Image& GiftIcon(Transform& parent, Vec2 anchor, float size, Vec2 pos) {
  auto& o = CreateUiObject("Gift", parent);
  RectOf(o).Place(anchor, {size, size}, pos);
  auto* box = o.AddComponent<Image>();
  box->sprite = GiftBoxSprite();
  box->color = palette::kGold;
  box->raycastTarget = false;
  auto& ribbon = CreateUiObject("Ribbon", o.GetTransform());
  RectOf(ribbon).Stretch();
  auto* ribbonImage = ribbon.AddComponent<Image>();
  ribbonImage->sprite = GiftRibbonSprite();
  ribbonImage->color = palette::kRedButton;
  ribbonImage->raycastTarget = false;
  return *box;
}

// The red mark that a reward is waiting, on a button's top-right corner.
SceneObject& DailyBadge(Transform& parent) {
  Image& badge =
      Panel(parent, "rewardsNotification", {1, 1}, {56, 56}, {14, 14}, palette::kRedButton, 28);
  badge.sprite = Sprites::Circle(64);
  badge.type = ImageType::Simple;
  badge.raycastTarget = false;
  Label(badge.GetTransform(), "Mark", "!", 38,
        {.anchor = {0.5f, 0.5f}, .size = {56, 56}, .pos = {0, 1}});
  badge.Owner().AddComponent<Pulse>();
  return badge.Owner();
}

// The reward's picture pulls in a little and swells past its size before it settles.
AnimationCurve RewardPulseCurve() {
  // Read from time 1 down to 0, the scale goes 1, 0.82, 1.45 and back to 1. Both ends are 1, so
  // the picture starts and finishes at its own size.
  AnimationCurve curve;
  curve.AddKey(1.0f, 1.0f);
  curve.AddKey(0.8f, 0.82f);
  curve.AddKey(0.45f, 1.45f);
  curve.AddKey(0.0f, 1.0f);
  return curve;
}

// Closes the window whenever the lobby goes (the button lives on the lobby's panel).
class DailyWindowCloser : public Component {
 public:
  // Needed because the window is not a child of the start panel, so hiding that panel would leave
  // it open. The Ref is tested since the window may already be gone when the button is disabled.
  Ref<SceneObject> window;
  void OnDisable() override {
    if (window) window->SetActive(false);
  }
};

// One day: its number, the picture, the amount or what the buff does, the grey-out.
void DayButton(Transform& grid, int day, Vec2 size, Vec2 pos, const tovu::TovuDailyRewardSo* so) {
  Image& face =
      Panel(grid, "Day" + std::to_string(day), {0.5f, 0.5f}, size, pos, palette::kPanelLight, 22);
  auto* button = face.Owner().AddComponent<vs::VSRewardButton>();
  button->day = day;
  button->dayFormat = "DAY {0}";
  button->amountFormat = "x{0}";
  button->dayText =
      &Label(face.GetTransform(), "dayText", "", 26,
             {.anchor = {0.5f, 1}, .size = {size.x, 36}, .pos = {0, -10}}, palette::kSubtitle);
  const auto* buffDay = dynamic_cast<const vs::VSDailyRewardSoBuff*>(so);
  if (buffDay && buffDay->buff) {
    // The week's prize: the buff's own cell look, and what it does instead of an amount.
    Image& cell = Panel(face.GetTransform(), "imageReward", {0.5f, 0.5f}, {92, 92}, {0, 4},
                        Color::FromRgb(0x0f1626), 46);
    cell.sprite = Sprites::Circle(96);
    cell.type = ImageType::Simple;
    cell.raycastTarget = false;
    auto& icon = CreateUiObject("Icon", cell.GetTransform());
    RectOf(icon).Stretch(18, 18, 18, 18);
    auto* iconImage = icon.AddComponent<Image>();
    iconImage->sprite = buffDay->buff->icons ? buffDay->buff->icons : Sprites::Arrow(64);
    iconImage->color = buffDay->buff->color ? buffDay->buff->color->color : palette::kGold;
    iconImage->raycastTarget = false;
    button->imageReward = &cell.Owner();
    button->rewardMoney = false;
    button->countMoney = &Label(face.GetTransform(), "countMoney", "FAST FIRE · 1 DAY", 28,
                                {.anchor = {0.5f, 0}, .size = {size.x, 40}, .pos = {0, 12}});
  } else {
    button->imageReward =
        &CoinIcon(face.GetTransform(), "imageReward", {0.5f, 0.5f}, 72, {0, 6}).Owner();
    button->countMoney = &Label(face.GetTransform(), "countMoney", "", 30,
                                {.anchor = {0.5f, 0}, .size = {size.x, 42}, .pos = {0, 10}});
  }
  button->dontGiveReward = palette::kGold;
  button->giveReward = kDailyTaken;
  button->sizeRewardImage = RewardPulseCurve();
  Image& grey =
      Panel(face.GetTransform(), "disabledImage", {0.5f, 0.5f}, size, {0, 0}, kDailyGrey, 22);
  grey.raycastTarget = false;
  button->disabledImage = &grey;
  Ref<vs::VSRewardButton> self(button);
  face.Owner().AddComponent<Button>()->onClick += [self] {
    if (self) self->GiveReward();
  };
}

SceneObject& BuildDailyWindow(Transform& root) {
  // The window reads the authored days for its pictures; scenes built without the start-up
  // (tests, --scene) still know the game's reward kinds.
  vs::VSDailyReward::SubsystemRegistration();
  SceneObject& window = Container(root, "panelDailyRewards");
  Ref<SceneObject> windowRef(&window);
  Backdrop(window.GetTransform(), "Dim", kDailyDim);
  Image& card =
      Panel(window.GetTransform(), "Card", {0.5f, 0.5f}, {660, 980}, {0, 0}, palette::kPanel, 34);
  card.raycastTarget = false;
  Transform& t = card.GetTransform();
  GiftIcon(t, {0.5f, 1}, 96, {0, -26});
  Label(t, "Title", "DAILY REWARDS", 40,
        {.anchor = {0.5f, 1}, .size = {600, 64}, .pos = {0, -124}});
  Label(t, "Subtitle", "Come back every day for a new reward", 24,
        {.anchor = {0.5f, 1}, .size = {600, 40}, .pos = {0, -190}}, palette::kSubtitle,
        FontWeight::Regular);

  const auto* settings = engine::Resources::Load<tovu::TovuDailyRewardsSettingsSo>(
      tovu::TovuDailyRewardsSettingsSo::AssetName);
  auto rewardOf = [settings](int day) -> const tovu::TovuDailyRewardSo* {
    if (!settings) return nullptr;
    for (const auto& r : settings->rewards)
      if (r->day == day) return r.get();
    return nullptr;
  };
  // Days 1 to 6 in two rows of three, the week's prize across the third row.
  const Vec2 cell{184, 196};
  for (int day = 1; day < kDailyDays; ++day) {
    const int col = (day - 1) % 3;
    const int row = (day - 1) / 3;
    DayButton(t, day, cell, {static_cast<float>((col - 1) * 200), 124 - row * 212.0f},
              rewardOf(day));
  }
  DayButton(t, kDailyDays, {584, 196}, {0, -300}, rewardOf(kDailyDays));

  // The same countdown as the lobby's button, under the days.
  auto* footer = card.Owner().AddComponent<vs::VSRewardOpenButton>();
  footer->giveRewardText = "Tap today's reward to take it!";
  footer->textTimeToReward =
      &Label(t, "textTimeToReward", "", 28,
             {.anchor = {0.5f, 0}, .size = {600, 44}, .pos = {0, 40}}, palette::kGold);

  TextButton(
      t, "CloseButton", "\u2716", {1, 1}, {90, 90}, {-16, -16}, palette::kRedButton,
      [windowRef] {
        if (windowRef) windowRef->SetActive(false);
      },
      40);
  window.SetActive(false);
  return window;
}

void BuildDailyOpenButton(Transform& lobby, SceneObject& window) {
  Ref<SceneObject> windowRef(&window);
  Button& open = TextButton(
      lobby, "buttonDailyRewards", "", {0, 0}, {132, 150}, {12, 296}, kDailyButton,
      [windowRef] {
        if (!windowRef) return;
        // A day may have begun since the lobby was opened: look again before showing it.
        if (auto* module = tovu::TovuDailyRewards::ExistingInstance()) module->LoadRewardsState();
        windowRef->SetActive(true);
      },
      20);
  Transform& face = open.GetTransform();
  GiftIcon(face, {0.5f, 1}, 76, {0, -12});
  auto* follower = open.Owner().AddComponent<vs::VSRewardOpenButton>();
  follower->giveRewardText = "Give Reward!";
  follower->textTimeToReward = &Label(face, "textTimeToReward", follower->giveRewardText, 20,
                                      {.anchor = {0.5f, 0}, .size = {128, 52}, .pos = {0, 8}});
  follower->rewardsNotification = &DailyBadge(face);
  follower->rewardsNotification->SetActive(false);
  open.Owner().AddComponent<DailyWindowCloser>()->window = windowRef;
}

}  // namespace

// The window comes first because the button's handlers need a reference to it. Without a start
// panel the button goes on the root beside the window, and then hiding the lobby no longer closes
// it.
void BuildDailyRewards(Transform& root, vs::VSUiManager& ui) {
  SceneObject& window = BuildDailyWindow(root);
  Transform& lobby = ui.startUI ? ui.startUI->GetTransform() : root;
  BuildDailyOpenButton(lobby, window);
}

}  // namespace content::game
