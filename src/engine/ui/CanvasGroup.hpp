#pragma once
// Fades and locks a UI subtree: alpha multiplies every graphic below (nested groups multiply),
// and clearing interactable or blocksRaycasts applies to everything below as well. At alpha
// 0 nothing below is drawn, though it still catches the pointer while it blocks ray casts.
#include "engine/Component.hpp"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine::ui
