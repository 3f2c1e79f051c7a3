#pragma once
// Fades a panel in and out through the canvas group on its object. The panel takes the pointer
// as soon as a fade in starts and lets go of it as soon as a fade out starts. The fades run on
// real time, so a paused game still opens and closes its panels.
#include <cstdint>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/anim/Tween.hpp"

namespace engine::ui {
class CanvasGroup;
}

namespace tovu {

class TovuShowHideCanvasGroup : public engine::Component {
 public:
  std::int32_t showSpeed = 250;  // milliseconds
  std::int32_t hideSpeed = 250;  // milliseconds

  // The length of the fade started, or 0 when none was (forced, or already there).
  std::int32_t Show(bool force = false);
  std::int32_t Hide(bool force = false);
  void ShowEnd();
  void HideEnd();

  bool Shown() const { return _shown; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::Tween _showTween;
  engine::Tween _hideTween;
  bool _shown = false;
};

}  // namespace tovu
