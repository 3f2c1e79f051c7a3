#pragma once
// A clickable UI element. The event system presses it when the pointer goes down on it (on
// its graphic, or on a child graphic with no button of its own) and clicks it when the pointer
// comes up over it again. Its target graphic shows the state: normal, pressed or disabled.
#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {

class Graphic;

class Button : public Component {
 public:
  Event<> onClick;
  bool interactable = true;
  Color normalColor = Color::White();
  Color pressedColor{0.72f, 0.72f, 0.72f, 1};
  Color disabledColor{0.65f, 0.65f, 0.65f, 0.55f};

  void Awake() override;
  // The graphic tinted by the button's state; by default the graphic on the same object.
  void SetTargetGraphic(Graphic* g);
  Graphic* TargetGraphic() const { return target_.Get(); }

  // Its own flag, live, and every canvas group above allows interaction.
  bool IsInteractable() const;
  bool IsPressed() const { return pressCount_ > 0; }
  // Raises onClick when interactable (what a pointer click does).
  void Click();

  Color CurrentTint(bool groupsInteractable) const;

 private:
  friend class EventSystem;
  void Press() { ++pressCount_; }
  void Unpress() { pressCount_ = pressCount_ > 0 ? pressCount_ - 1 : 0; }
  Ref<Graphic> target_;
  int pressCount_ = 0;
};

}  // namespace engine::ui
