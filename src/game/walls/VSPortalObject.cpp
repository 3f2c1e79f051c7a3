/*
 * Switches a portal between its colour models. SetThisColor stores the colour first, because
 * SetColor reads the field.
 */
#include "game/walls/VSPortalObject.hpp"

namespace vs {

void VSPortalObject::SetThisColor(VSColor value) {
  color = value;
  SetColor();
}

void VSPortalObject::SetColor() {
  // All models go off before one goes on, so the previous colour never stays visible beside the
  // new one.
  for (auto* model : {&modelBlue, &modelYellow, &modelRed})
    if (*model) (*model)->SetActive(false);
  if (particleEffectSetColor) {
    particleEffectSetColor->SetActive(false);  // off and on again replays it
    particleEffectSetColor->SetActive(true);
  }
  engine::Ref<engine::SceneObject>* shown = nullptr;
  switch (color) {
    case VSColor::Blue:
      shown = &modelBlue;
      break;
    case VSColor::Yellow:
      shown = &modelYellow;
      break;
    case VSColor::Red:
      shown = &modelRed;
      break;
  }
  if (shown && *shown) (*shown)->SetActive(true);
}

}  // namespace vs
