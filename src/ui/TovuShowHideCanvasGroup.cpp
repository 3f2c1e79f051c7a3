/*
 * Drives a canvas group with two reusable tweens, one for each direction, which Awake builds and
 * Show and Hide then pause or restart. _shown records the state last asked for, not what is
 * visible, because it flips when a fade starts. The tween callbacks switch pointer input as a fade
 * begins, while ShowEnd and HideEnd write a finished state directly.
 */
#include "ui/TovuShowHideCanvasGroup.hpp"

#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace tovu {

void TovuShowHideCanvasGroup::Awake() {
  engine::Log::Info("Awake UI canvas");
  _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  // Setup goes on without the group. Later uses test for it, so Show still flips _shown and
  // returns its duration with nothing to fade.
  if (!_canvasGroup)
    engine::Log::Error("TovuShowHideCanvasGroup on \"" + Owner().Name() +
                       "\": no CanvasGroup on the object; the panel cannot fade");

  // The callbacks hold this reference instead of a bare pointer, so a tween that fires after the
  // component is gone does nothing.
  engine::Ref<TovuShowHideCanvasGroup> self(this);
  auto setAlpha = [self](float alpha) {
    if (self && self->_canvasGroup) self->_canvasGroup->alpha = alpha;
  };
  // The speeds are in milliseconds and the tween takes seconds: 250 / 1000.0f gives 0.25. With
  // auto-kill off, a finished tween remains available for the next Restart.
  _showTween = engine::Tween::Float(0, 1, static_cast<float>(showSpeed) / 1000.0f, setAlpha)
                   .SetUpdate(true)
                   .SetAutoKill(false)
                   .SetLink(*this)
                   .OnPlay([self] {
                     engine::Log::Info("ShowStarted");
                     if (!self || !self->_canvasGroup) return;
                     self->_canvasGroup->blocksRaycasts = true;
                     self->_canvasGroup->interactable = true;
                   });
  _hideTween = engine::Tween::Float(1, 0, static_cast<float>(hideSpeed) / 1000.0f, setAlpha)
                   .SetUpdate(true)
                   .SetAutoKill(false)
                   .SetLink(*this)
                   .OnPlay([self] {
                     engine::Log::Info("HideStarted");
                     if (!self || !self->_canvasGroup) return;
                     self->_canvasGroup->blocksRaycasts = false;
                     self->_canvasGroup->interactable = false;
                   })
                   .OnComplete([self] {
                     if (self) self->HideEnd();
                   });
  // New tweens play by themselves; these two wait for Show and Hide.
  _showTween.Pause();
  _hideTween.Pause();
  // Forced because _shown is already false here: a plain Hide would return 0 and leave the group
  // as it was authored.
  Hide(true);
}

void TovuShowHideCanvasGroup::OnDestroy() {
  _showTween.Kill(false);
  _hideTween.Kill(false);
}

std::int32_t TovuShowHideCanvasGroup::Show(bool force) {
  if (force) {
    // Both fades stop: a fade out left running would finish by hiding the panel again.
    _showTween.Pause();
    _hideTween.Pause();
    ShowEnd();
    _shown = true;
    return 0;
  }
  if (_shown) return 0;
  _shown = true;
  // Without this pause, a Show that interrupts a fade out would leave both tweens writing the
  // alpha.
  _hideTween.Pause();
  _showTween.Restart();
  return showSpeed;
}

std::int32_t TovuShowHideCanvasGroup::Hide(bool force) {
  if (force) {
    // Both fades stop: a fade in left running would bring the alpha back on an inert panel.
    _showTween.Pause();
    _hideTween.Pause();
    HideEnd();
    _shown = false;
    return 0;
  }
  if (!_shown) return 0;
  // Flipped before the fade has run, so a second Hide during it returns 0 and does not start it
  // over.
  _shown = false;
  _showTween.Pause();
  _hideTween.Restart();
  return hideSpeed;
}

void TovuShowHideCanvasGroup::ShowEnd() {
  if (!_canvasGroup) return;
  _canvasGroup->alpha = 1;
  _canvasGroup->interactable = true;
  _canvasGroup->blocksRaycasts = true;
}

void TovuShowHideCanvasGroup::HideEnd() {
  if (!_canvasGroup) return;
  _canvasGroup->alpha = 0;
  _canvasGroup->interactable = false;
  _canvasGroup->blocksRaycasts = false;
}

}  // namespace tovu
