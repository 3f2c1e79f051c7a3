#pragma once
// Turns pointer contacts into gestures. Every contact (keyed by its input id) gets an
// ActiveGesture; drags update it, and the release ends it with exactly one of Swiped, Tapped
// or Released. The swipe test goes first: with the defaults at least 10 pixels of straight
// travel within 0.5 s is a swipe, at most 5 pixels within 0.2 s a tap, anything else a release.
#include <memory>
#include <vector>

#include "core/TovuSingleton.hpp"
#include "engine/Event.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Text.hpp"
#include "input/ActiveGesture.hpp"
#include "input/PointerInput.hpp"
#include "input/SwipeInput.hpp"
#include "input/TapInput.hpp"

namespace tovu {

class PointerInputManager;

class TovuGestureController : public TovuSingleton<TovuGestureController> {
 public:
  engine::Ref<PointerInputManager> inputManager;
  float maxTapDuration = 0.2f;    // seconds
  float maxTapDrift = 5;          // pixels
  float maxSwipeDuration = 0.5f;  // seconds
  float minSwipeDistance = 10;    // pixels
  float swipeDirectionSamenessThreshold = 0.6f;
  engine::Ref<engine::ui::Text> label;  // optional debug read-out

  engine::Event<const TapInput&> Pressed;
  engine::Event<const TapInput&> UpdatePressed;
  engine::Event<const TapInput&> Tapped;
  engine::Event<const TapInput&> Released;
  engine::Event<const SwipeInput&> PotentiallySwiped;
  engine::Event<const SwipeInput&> Swiped;

  bool IsValidSwipe(const ActiveGesture& gesture) const;
  bool IsValidTap(const ActiveGesture& gesture) const;

  // The pointer bindings' handlers. A press for an id that is still down throws
  // std::invalid_argument and changes nothing; drags and releases of unknown ids are ignored.
  void OnPressed(const PointerInput& input, double time);
  void OnDragged(const PointerInput& input, double time);
  void OnReleased(const PointerInput& input, double time);

  // The contact in progress for an id, or null.
  const ActiveGesture* FindGesture(int inputId) const;
  std::size_t ActiveCount() const { return activeGestures.size(); }

  void Start() override;
  void OnDestroy() override;

 private:
  void Subscribe(bool on);
  void UpdateDebugLabel(const ActiveGesture& gesture) const;
  std::vector<std::shared_ptr<ActiveGesture>>::iterator FindActive(int inputId);
  std::shared_ptr<ActiveGesture> NewGesture(int inputId, engine::Vec2 position, double time);

  // The contacts in progress (a handful at most: looked through, not indexed), and finished
  // ones nobody holds any more, kept to be used again: a press makes nothing new.
  std::vector<std::shared_ptr<ActiveGesture>> activeGestures;
  std::vector<std::shared_ptr<ActiveGesture>> spareGestures_;
  engine::Ref<PointerInputManager> subscribed_;
};

}  // namespace tovu
