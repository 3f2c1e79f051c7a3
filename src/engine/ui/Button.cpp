/*
 * Ties a button to the graphic it tints, through the graphic's tintSource_, and decides whether it
 * reacts. A click passes only if the button is live and no enabled canvas group on it or its
 * ancestors forbids it.
 */
#include "engine/ui/Button.hpp"

#include "engine/SceneObject.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine::ui {

void Button::Awake() {
  if (!target_) SetTargetGraphic(Owner().GetComponent<Graphic>());
}

void Button::SetTargetGraphic(Graphic* g) {
  // Cleared only while it still names this button, since another may have claimed the graphic.
  if (Graphic* old = target_.Get(); old && old->tintSource_ == this) old->tintSource_ = nullptr;
  target_ = g;
  if (g) g->tintSource_ = this;
}

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    for (auto* g : t->Owner().GetComponents<CanvasGroup>())
      if (g->Enabled() && !g->interactable) return false;
  return true;
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

Color Button::CurrentTint(bool groupsInteractable) const {
  if (!interactable || !groupsInteractable) return disabledColor;
  return IsPressed() ? pressedColor : normalColor;
}

}  // namespace engine::ui
