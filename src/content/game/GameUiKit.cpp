#include "content/game/GameUiKit.hpp"

#include <cmath>

#include "content/game/GameLook.hpp"
#include "content/game/Texts.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/ui/VSLanguage.hpp"

namespace content::game {

using namespace engine;
using namespace engine::ui;

Image& Panel(Transform& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position,
             Color color, int radius) {
  auto& o = CreateUiObject(name, parent);
  RectOf(o).Place(anchor, size, position);
  auto* image = o.AddComponent<Image>();
  image->sprite = Sprites::RoundedRect(radius);
  // Slicing stretches the middle of the sprite and leaves the corners alone, so one radius suits
  // panels of different sizes.
  image->type = ImageType::Sliced;
  image->color = color;
  return *image;
}

Image& Backdrop(Transform& parent, const std::string& name, Color color) {
  auto& o = CreateUiObject(name, parent);
  RectOf(o).Stretch();
  auto* image = o.AddComponent<Image>();
  image->color = color;
  return *image;
}

SceneObject& Container(Transform& parent, const std::string& name) {
  auto& o = CreateUiObject(name, parent);
  RectOf(o).Stretch();
  return o;
}

void FollowLanguage::Apply() {
  generation_ = vs::VSLanguage::Generation();
  if (!label) return;
  written_ = argument ? vs::VSLanguage::Format(Tr(english), *argument) : Tr(english);
  label->text = written_;
}

void FollowLanguage::Refresh() {
  if (generation_ == vs::VSLanguage::Generation()) return;
  // A text the game wrote itself (a count, a level) is its own; it is written again in the new
  // language the next time it changes.
  if (label && label->text != written_) {
    // Marks this language as handled, so the strings are not compared again until the next change.
    generation_ = vs::VSLanguage::Generation();
    return;
  }
  Apply();
}

Text& Label(Transform& parent, const std::string& name, const std::string& text, int size,
            const Placement& place, Color color, FontWeight weight) {
  auto& o = CreateUiObject(name, parent);
  RectOf(o).Place(place.anchor, place.size, place.pos);
  auto* label = o.AddComponent<Text>(text, size);
  auto* follow = o.AddComponent<FollowLanguage>();
  follow->label = label;
  follow->english = text;
  // Without this call written_ would stay empty, and Refresh would take the English text for one
  // the game wrote and leave it untranslated.
  follow->Apply();
  label->bold = weight == FontWeight::Bold;
  label->color = color;
  label->shadow = true;
  label->raycastTarget = false;
  return *label;
}

Text& FormatLabel(Transform& parent, const std::string& name, const std::string& englishFormat,
                  const std::string& argument, int size, const Placement& place, Color color,
                  FontWeight weight) {
  Text& label = Label(parent, name, englishFormat, size, place, color, weight);
  if (auto* follow = label.Owner().GetComponent<FollowLanguage>()) {
    follow->argument = argument;
    follow->Apply();
  }
  return label;
}

Button& TextButton(Transform& parent, const std::string& name, const std::string& caption,
                   Vec2 anchor, Vec2 size, Vec2 position, Color color,
                   std::function<void()> onClick, int fontSize) {
  Image& face = Panel(parent, name, anchor, size, position, color, 28);
  auto* button = face.Owner().AddComponent<Button>();
  // An empty function is not added, since calling one throws.
  if (onClick) button->onClick += std::move(onClick);
  // A darker lip under the face reads as a key that can be pressed.
  auto& lip = CreateUiObject("Lip", face.GetTransform());
  RectOf(lip).anchorMin = {0, 0};
  RectOf(lip).anchorMax = {1, 0};
  RectOf(lip).pivot = {0.5f, 0};
  // The width is relative to the stretched anchors: a 300 wide button gets a lip of 272, 14 in
  // from each side.
  RectOf(lip).sizeDelta = {-28, 8};
  RectOf(lip).SetAnchoredPosition({0, 4});
  auto* lipImage = lip.AddComponent<Image>();
  lipImage->color = Color::Lerp(color, Color::Black(), 0.35f);
  lipImage->raycastTarget = false;
  Text& text = Label(face.GetTransform(), "Caption", caption, fontSize,
                     {.anchor = {0.5f, 0.5f}, .size = size, .pos = {0, 2}});
  (void)text;
  return *button;
}

Image& Gauge(Transform& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position,
             Color fill, float amount) {
  Image& track = Panel(parent, name, anchor, size, position, Color{0, 0, 0, 0.55f}, 10);
  track.raycastTarget = false;
  auto& barObject = CreateUiObject("Fill", track.GetTransform());
  RectOf(barObject).Stretch(4, 4, 4, 4);
  auto* bar = barObject.AddComponent<Image>();
  bar->color = fill;
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = amount;
  bar->raycastTarget = false;
  return *bar;
}

Image& CoinIcon(Transform& parent, const std::string& name, Vec2 anchor, float size,
                Vec2 position) {
  auto& o = CreateUiObject(name, parent);
  RectOf(o).Place(anchor, {size, size}, position);
  auto* rim = o.AddComponent<Image>();
  rim->sprite = Sprites::Circle(96);
  rim->color = Color::FromRgb(0xc98a00);
  rim->raycastTarget = false;
  auto& face = CreateUiObject("Face", o.GetTransform());
  // Both insets are shares of the full size: at 50 the face is inset by 5 and is 40 wide, the star
  // by 14 and is 22 wide.
  RectOf(face).Stretch(size * 0.1f, size * 0.1f, size * 0.1f, size * 0.1f);
  auto* faceImage = face.AddComponent<Image>();
  faceImage->sprite = Sprites::Circle(96);
  faceImage->color = palette::kGold;
  faceImage->raycastTarget = false;
  auto& star = CreateUiObject("Star", o.GetTransform());
  RectOf(star).Stretch(size * 0.28f, size * 0.28f, size * 0.28f, size * 0.28f);
  auto* starImage = star.AddComponent<Image>();
  starImage->sprite = Sprites::Star(64);
  starImage->color = Color::FromRgb(0xfff2b0);
  starImage->raycastTarget = false;
  return *rim;
}

std::shared_ptr<Sprite> UpArrowSprite() {
  // Drawn on the first call and then shared, so a change to this sprite shows wherever it is used.
  static std::shared_ptr<Sprite> arrow;
  if (arrow) return arrow;
  arrow = Sprites::FromCoverage(64, 64, [](float x, float y) {
    // A chevron-headed arrow: head in the upper half, shaft below.
    const float cx = 32;
    if (y >= 30 && y <= 58) {
      // The head narrows as y rises: 25.2 to each side at y = 30, 7.2 at y = 50 and nothing at the
      // tip, y = 58.
      const float halfWidth = (58 - y) * 0.9f;
      return std::fabs(x - cx) <= halfWidth ? 1.0f : 0.0f;
    }
    if (y >= 6 && y < 30) return std::fabs(x - cx) <= 8 ? 1.0f : 0.0f;
    return 0.0f;
  });
  return arrow;
}

}  // namespace content::game
