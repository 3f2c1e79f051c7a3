#pragma once
// The floating "+n" / "-n" label a wall shows when it is hit or healed: it rises, fades and
// goes away.
#include <cstddef>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Text;
}

namespace vs {

class VSDamageText : public engine::Component {
 public:
  float lifeTime = 1;    // seconds of game time on screen
  float riseSpeed = 80;  // logical pixels per second

  // The label's text (the first Text on the object or below it, when not set).
  engine::Ref<engine::ui::Text> text;

  void Show(std::string_view value);

  void Update() override;

  // A label of the template under parent: one that has finished showing, made live again, or a
  // new instance. Labels taken this way are hidden, not destroyed, once they have faded, so a
  // wall taking hit after hit allocates no new ones.
  static engine::SceneObject* Take(const engine::TemplateRef& labelTemplate,
                                   engine::Transform* parent);
  // Makes hidden labels of the template under parent until `count` are kept there, shown or
  // not: made ahead while a level is laid out, so the hits and heals of play find them ready.
  static void KeepReady(const engine::TemplateRef& labelTemplate, engine::Transform* parent,
                        std::size_t count);
  // Puts a taken label at that screen point, or above it as far as it takes to clear the
  // labels still showing: walls stacked in a lane, hit together, never print over each other.
  static void PlaceClear(engine::SceneObject& label, engine::Vec3 at);
  static constexpr float ClearWidth = 90;   // logical pixels two labels keep apart side by side
  static constexpr float ClearHeight = 40;  // and one above the other

 private:
  engine::ui::Text* Label();
  float age_ = 0;
  float startAlpha_ = -1;
  bool reused_ = false;  // taken from the kept labels: hidden at the end, not destroyed
};

}  // namespace vs
