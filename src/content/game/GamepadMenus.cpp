#include "content/game/GamepadMenus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/Texts.hpp"
#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"
#include "engine/ui/UiTree.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/ui/VSLanguage.hpp"

namespace content::game {

namespace {

using engine::GamepadDirection;
using engine::GamepadSystem;
using engine::Vec2;
using engine::ui::Button;

constexpr engine::GamepadButton kPressFocused = engine::GamepadButton::A;
constexpr float kFocusFrameMargin = 10;
// While the focused button is gone, the buttons on screen are looked at again this often.
constexpr int kFramesBetweenFocusLooks = 10;

// During play the pad's buttons belong to the tanks.
bool InActivePlay() {
  // No manager counts as not playing, so the pad works the menus then; a paused game counts as a
  // menu too.
  vs::ZRGameManager* manager = vs::ZRGameManager::ExistingInstance();
  return manager && manager->CurrentGameplayState() == vs::GameplayState::Game &&
         !manager->IsPause();
}

// A rounded outline that slices to any size.
std::shared_ptr<engine::ui::Sprite> FocusFrameSprite() {
  constexpr float kRadius = 30, kThickness = 7, kSize = kRadius * 2 + 4;
  // Coverage is the overlap of two soft edges around distance d from the nearest corner centre.
  // With radius 30 and thickness 7, d = 26 is fully covered, d = 30 is half covered, and d = 10 is
  // empty, which keeps the button visible through the frame.
  auto coverage = [](float x, float y) {
    const float dx = std::max({kRadius - x, x - (kSize - kRadius), 0.0f});
    const float dy = std::max({kRadius - y, y - (kSize - kRadius), 0.0f});
    const float d = std::hypot(dx, dy);
    const float outer = std::clamp(kRadius - d + 0.5f, 0.0f, 1.0f);
    const float inner = std::clamp(d - (kRadius - kThickness) + 0.5f, 0.0f, 1.0f);
    return std::min(outer, inner);
  };
  // Built on the first call and shared afterwards. The 64 px sprite has borders of 31, so only the
  // 2 px strip between them stretches and the corners keep their shape.
  static std::shared_ptr<engine::ui::Sprite> sprite =
      engine::ui::Sprites::FromCoverage(static_cast<int>(kSize), static_cast<int>(kSize), coverage,
                                        {kRadius + 1, kRadius + 1, kRadius + 1, kRadius + 1});
  return sprite;
}

}  // namespace

// On false the argument is left untouched, which lets callers pass in the last known device and
// keep it through idle frames.
bool DeviceUsedThisFrame(PlayerDevice& device) {
  if (const GamepadSystem* pad = GamepadSystem::Current(); pad && pad->UsedThisFrame()) {
    device = PlayerDevice::Gamepad;
    return true;
  }
  const engine::InputSystem* input = engine::InputSystem::Current();
  if (!input) return false;
  if (!input->FrameKeyEvents().empty()) {
    device = PlayerDevice::Keyboard;
    return true;
  }
  if (!input->FramePointerEvents().empty()) {
    device = PlayerDevice::Pointer;
    return true;
  }
  return false;
}

// ---- focus --------------------------------------------------------------------------------------

void GamepadMenuFocus::Awake() { candidates_.reserve(16); }

// Checked anew at each use, because a focused button can be hidden, disabled or destroyed between
// frames.
bool GamepadMenuFocus::FocusUsable() const {
  const Button* b = focused_.Get();
  return b && b->IsActiveAndEnabled() && b->IsInteractable();
}

void GamepadMenuFocus::CollectCandidates() {
  candidates_.clear();
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  const Vec2 screen = engine::ui::RectTransform::ScreenFrame().size;
  for (const engine::ui::UiElement& e : engine::ui::UiTree::Collect()) {
    // An element faded below 5% opacity is as good as hidden, even if it would still take a click.
    if (!e.graphic->raycastTarget || !e.blocksRaycasts || !e.interactable || e.alpha < 0.05f)
      continue;
    auto* button = e.graphic->GetComponent<Button>();
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
    // Only what a click at its centre would reach: on the screen (not a drawer resting below
    // it) and not under another panel.
    const Vec2 centre = e.rect.Center();
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;
    // Without an event system the test for covering panels is skipped and the other tests decide
    // alone.
    if (events && events->ButtonAt(centre) != button) continue;
    // A button is listed once, with the rectangle of the first element that led to it.
    const bool seen = std::any_of(candidates_.begin(), candidates_.end(),
                                  [button](const Candidate& c) { return c.button == button; });
    if (!seen) candidates_.push_back({button, e.rect});
  }
}

void GamepadMenuFocus::FocusDefault() {
  // The biggest button is the one the screen is about (PLAY, RESUME); the upper wins a tie.
  const Candidate* best = nullptr;
  for (const Candidate& c : candidates_) {
    const float area = c.rect.width * c.rect.height;
    // Areas within 1 of each other count as equal, so rounding in the layout cannot decide. Two
    // 200 by 100 buttons tie at 20000, and the one with the larger y, higher on the screen, wins.
    // An empty list clears the focus.
    if (!best || area > best->rect.width * best->rect.height + 1 ||
        (std::fabs(area - best->rect.width * best->rect.height) <= 1 && c.rect.y > best->rect.y))
      best = &c;
  }
  focused_ = best ? best->button : nullptr;
}

void GamepadMenuFocus::MoveFocus(Vec2 direction) {
  CollectCandidates();
  // With no usable button to start from there is no direction to measure, so the move only picks
  // the default.
  if (!FocusUsable()) return FocusDefault();
  const Vec2 from = focused_->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
  const Candidate* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& c : candidates_) {
    if (c.button == focused_.Get()) continue;
    const Vec2 to = c.rect.Center();
    const Vec2 d{to.x - from.x, to.y - from.y};
    // The dot product is the distance in the wanted direction, and the cross product below is the
    // distance off that line.
    const float along = d.x * direction.x + d.y * direction.y;
    if (along <= 1) continue;  // not that way
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Sideways distance costs double, which favours buttons in line. Going right, one at (100, 60)
    // from the focus scores 100 + 120 = 220 and loses to one at (200, 0), which scores 200.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  // When nothing lies that way the focus stays where it is; it does not wrap round.
  if (best) focused_ = best->button;
}

void GamepadMenuFocus::PlaceFrame() {
  engine::ui::Image* image = frame.Get();
  if (!image) return;
  const bool show = lastDevice_ == PlayerDevice::Gamepad && !InActivePlay() && FocusUsable();
  // The state is compared first, so SetActive runs only when the visibility really changes.
  if (image->Owner().ActiveSelf() != show) image->Owner().SetActive(show);
  if (!show) return;
  const engine::Rect r = focused_->GetComponent<engine::ui::RectTransform>()->ScreenRect();
  auto* rect = image->GetComponent<engine::ui::RectTransform>();
  // The margin is added on both sides: a 300 by 80 button at (100, 50) gets a 320 by 100 frame at
  // (90, 40).
  rect->Place({0, 0}, {r.width + 2 * kFocusFrameMargin, r.height + 2 * kFocusFrameMargin},
              {r.x - kFocusFrameMargin, r.y - kFocusFrameMargin});
}

void GamepadMenuFocus::Update() {
  PlayerDevice used = lastDevice_;
  if (DeviceUsedThisFrame(used)) lastDevice_ = used;
  const GamepadSystem* pad = GamepadSystem::Current();
  if (!pad || lastDevice_ != PlayerDevice::Gamepad || InActivePlay()) return PlaceFrame();

  // The counter advances only while the focus is unusable and the pad idle. Any pad input looks at
  // once; otherwise the tenth such frame does, which finds a new screen's button without
  // collecting the whole UI tree every frame.
  if (!FocusUsable() && (pad->UsedThisFrame() || ++framesSinceLook_ >= kFramesBetweenFocusLooks)) {
    framesSinceLook_ = 0;
    CollectCandidates();
    FocusDefault();
    // The touch that brings the frame up only shows where it is: it neither moves nor presses.
    return PlaceFrame();
  }
  constexpr std::pair<GamepadDirection, Vec2> kMoves[] = {{GamepadDirection::Up, {0, 1}},
                                                          {GamepadDirection::Down, {0, -1}},
                                                          {GamepadDirection::Left, {-1, 0}},
                                                          {GamepadDirection::Right, {1, 0}}};
  for (const auto& [direction, step] : kMoves)
    if (pad->GetDirectionDown(direction)) MoveFocus(step);
  // Usability is tested again here, after any move made in this same frame.
  if (pad->GetButtonDown(kPressFocused) && FocusUsable()) {
    engine::Ref<Button> pressed = focused_;
    pressed->Click();
  }
  // Runs after the click because a click can close the panel, and the frame must then hide in the
  // same frame.
  PlaceFrame();
}

GamepadMenuFocus& AddGamepadMenuFocus(engine::Transform& canvasRoot) {
  engine::SceneObject& object = engine::ui::CreateUiObject("GamepadFocus", canvasRoot);
  auto* image = object.AddComponent<engine::ui::Image>();
  image->sprite = FocusFrameSprite();
  image->type = engine::ui::ImageType::Sliced;
  image->color = palette::kGold;
  // The frame lies over the button's centre; as a raycast target it could take the clicks meant
  // for the button and fail the reach test in CollectCandidates.
  image->raycastTarget = false;
  object.SetActive(false);
  // The component lives on the canvas root, which never hides.
  auto* focus = canvasRoot.Owner().AddComponent<GamepadMenuFocus>();
  focus->frame = image;
  return *focus;
}

// ---- hints --------------------------------------------------------------------------------------

void DeviceHint::Awake() { label_ = GetComponent<engine::ui::Text>(); }

void DeviceHint::Update() {
  PlayerDevice used = shown_;
  if (DeviceUsedThisFrame(used) && used != shown_) {
    Show(used);
  } else if (shown_ != PlayerDevice::Pointer && shownGeneration_ != vs::VSLanguage::Generation()) {
    Show(shown_);  // the language changed under a keys or pad text
  }
}

void DeviceHint::Show(PlayerDevice used) {
  if (!label_) return;
  shown_ = used;
  shownGeneration_ = vs::VSLanguage::Generation();
  switch (used) {
    case PlayerDevice::Pointer:
      // The label's own text, in the language of now.
      if (auto* follow = GetComponent<FollowLanguage>()) follow->Apply();
      break;
    case PlayerDevice::Keyboard:
      label_->text = Tr("Keys 1, 2 and 3 fire, the arrows swap the towers.\nEsc pauses.");
      break;
    case PlayerDevice::Gamepad:
      label_->text =
          Tr("X, Y and B fire, the d-pad swaps the towers.\nStart pauses, A presses the framed "
             "button.");
      break;
  }
}

}  // namespace content::game
