#pragma once
// Building blocks for the game's panels: rounded panels, labels, buttons with a caption, and
// gauges. Sizes are logical pixels of the 720 x 1280 portrait screen.
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace content::game {

// A rounded panel of that colour placed at an anchor of its parent.
engine::ui::Image& Panel(engine::Transform& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 size, engine::Vec2 position, engine::Color color,
                         int radius = 24);
// A panel filling its parent (a dimmed backdrop behind a card, or an invisible container).
engine::ui::Image& Backdrop(engine::Transform& parent, const std::string& name,
                            engine::Color color);
// An empty container filling its parent: no graphic, so it catches no pointer.
engine::SceneObject& Container(engine::Transform& parent, const std::string& name);

// Where a label sits in its parent: the anchor (also its pivot), the size of its rect and its
// offset from the anchor, e.g. {.anchor = {0.5f, 1}, .size = {600, 64}, .pos = {0, -22}}.
struct Placement {
  engine::Vec2 anchor;
  engine::Vec2 size;
  engine::Vec2 pos;
};
enum class FontWeight { Regular, Bold };

// Keeps a label in the chosen language: the English text it was built with is looked up again
// whenever the language changes, unless the game has written something else on it since.
class FollowLanguage : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> label;
  std::string english;
  // Fills "{0}" of the looked-up text ("Version {0}" with the version), when set.
  std::optional<std::string> argument;

  // Puts the English text, looked up, on the label.
  void Apply();
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
  std::string written_;  // what this put on the label last
  int generation_ = -1;
};

// A shadowed text that lets the pointer through to what lies under it. The text is English and
// shown in the chosen language (it follows a change of language).
engine::ui::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text,
                        int size, const Placement& place,
                        engine::Color color = engine::Color::White(),
                        FontWeight weight = FontWeight::Bold);

// A label whose English format text ("Version {0}") is filled with the argument, in the chosen
// language (it follows a change of language).
engine::ui::Text& FormatLabel(engine::Transform& parent, const std::string& name,
                              const std::string& englishFormat, const std::string& argument,
                              int size, const Placement& place,
                              engine::Color color = engine::Color::White(),
                              FontWeight weight = FontWeight::Bold);

// A rounded button with a bold caption; onClick runs the action.
engine::ui::Button& TextButton(engine::Transform& parent, const std::string& name,
                               const std::string& caption, engine::Vec2 anchor, engine::Vec2 size,
                               engine::Vec2 position, engine::Color color,
                               std::function<void()> onClick, int fontSize = 40);

// A horizontal gauge: a dark track with a filled bar inside; returns the bar.
engine::ui::Image& Gauge(engine::Transform& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 size, engine::Vec2 position, engine::Color fill,
                         float amount = 1);

// The coin: a gold disc with a darker rim, as an image.
engine::ui::Image& CoinIcon(engine::Transform& parent, const std::string& name, engine::Vec2 anchor,
                            float size, engine::Vec2 position);

// An arrow pointing up; flipped vertically it points down.
std::shared_ptr<engine::ui::Sprite> UpArrowSprite();

}  // namespace content::game
