/*
 * Keeps one ActiveGesture for each pressed input id, fed by the pointer manager's events from
 * Start until OnDestroy. A press creates the entry, a drag adds a point and reports progress, and
 * a release removes the entry, adds the last point and picks the outcome. Listeners get a TapInput
 * or SwipeInput that shares the gesture, so it can outlive its map entry.
 */
#include "input/TovuGestureController.hpp"

#include <stdexcept>
#include <string>

#include "engine/Time.hpp"
#include "input/Helpers.hpp"
#include "input/PointerInputManager.hpp"

namespace tovu {

namespace {
using PointerHandler = engine::Delegate<void(const PointerInput&, double)>;
}

void TovuGestureController::Start() {
  TovuSingleton::Start();
  Subscribe(true);
}

void TovuGestureController::OnDestroy() {
  Subscribe(false);
  TovuSingleton::OnDestroy();
}

void TovuGestureController::Subscribe(bool on) {
  if (on) {
    if (!inputManager) {
      TovuLog::LogError(FullTypeName(),
                        "inputManager is not set: no pointer input reaches the gestures");
      return;
    }
    // Remembers the manager that was really subscribed to, so unsubscribing reaches the same one
    // even if inputManager is changed in the meantime.
    subscribed_ = inputManager;
    subscribed_->Pressed += PointerHandler::Bind<&TovuGestureController::OnPressed>(this);
    subscribed_->Dragged += PointerHandler::Bind<&TovuGestureController::OnDragged>(this);
    subscribed_->Released += PointerHandler::Bind<&TovuGestureController::OnReleased>(this);
    return;
  }
  if (!subscribed_) return;
  subscribed_->Pressed -= PointerHandler::Bind<&TovuGestureController::OnPressed>(this);
  subscribed_->Dragged -= PointerHandler::Bind<&TovuGestureController::OnDragged>(this);
  subscribed_->Released -= PointerHandler::Bind<&TovuGestureController::OnReleased>(this);
  subscribed_ = nullptr;
}

// All three limits are inclusive. With the defaults, 12 pixels in 0.3 s at a sameness of 0.7 is a
// swipe; at 0.5 it is not, and since 12 pixels also exceed the tap drift, the release ends as
// Released.
bool TovuGestureController::IsValidSwipe(const ActiveGesture& gesture) const {
  return gesture.TravelDistance >= minSwipeDistance &&
         gesture.EndTime - gesture.StartTime() <= maxSwipeDuration &&
         gesture.SwipeDirectionSameness >= swipeDirectionSamenessThreshold;
}

// Direction plays no part here. With the defaults 3 pixels in 0.15 s is a tap, while 7 pixels in
// the same time is neither a tap nor a swipe.
bool TovuGestureController::IsValidTap(const ActiveGesture& gesture) const {
  return gesture.TravelDistance <= maxTapDrift &&
         gesture.EndTime - gesture.StartTime() <= maxTapDuration;
}

// The pointer is borrowed from the map: the release of this id can free the gesture, so callers
// must not keep it.
const ActiveGesture* TovuGestureController::FindGesture(int inputId) const {
  auto it = activeGestures.find(inputId);
  return it == activeGestures.end() ? nullptr : it->second.get();
}

void TovuGestureController::OnPressed(const PointerInput& input, double time) {
  auto gesture = std::make_shared<ActiveGesture>(input.InputId, input.Position, time);
  // emplace leaves an existing entry as it is, and the throw comes before the label and the event,
  // so the contact in progress is not disturbed.
  if (!activeGestures.emplace(input.InputId, gesture).second)
    throw std::invalid_argument("TovuGestureController: input " + std::to_string(input.InputId) +
                                " is already pressed");
  UpdateDebugLabel(*gesture);
  Pressed.Invoke(TapInput(gesture));
}

void TovuGestureController::OnDragged(const PointerInput& input, double time) {
  auto it = activeGestures.find(input.InputId);
  if (it == activeGestures.end()) return;
  // This copy of the shared pointer keeps the gesture alive even if a listener below causes its
  // map entry to be erased.
  std::shared_ptr<ActiveGesture> gesture = it->second;
  gesture->SubmitPoint(input.Position, time);
  UpdatePressed.Invoke(TapInput(gesture));
  // Tested on each drag, so one stroke can raise this many times and still not end as a swipe, for
  // instance when it goes on past maxSwipeDuration.
  if (IsValidSwipe(*gesture)) PotentiallySwiped.Invoke(SwipeInput(gesture));
  UpdateDebugLabel(*gesture);
}

void TovuGestureController::OnReleased(const PointerInput& input, double time) {
  auto it = activeGestures.find(input.InputId);
  if (it == activeGestures.end()) return;
  std::shared_ptr<ActiveGesture> gesture = it->second;
  // Removed before any event goes out, so a listener no longer finds the contact and the same id
  // can be pressed again at once.
  activeGestures.erase(it);
  // The release position is the last sample, and the tests below must see it.
  gesture->SubmitPoint(input.Position, time);
  if (IsValidSwipe(*gesture))
    Swiped.Invoke(SwipeInput(gesture));
  else if (IsValidTap(*gesture))
    Tapped.Invoke(TapInput(gesture));
  else
    Released.Invoke(TapInput(gesture));
  UpdateDebugLabel(*gesture);
}

void TovuGestureController::UpdateDebugLabel(const ActiveGesture& g) const {
  engine::ui::Text* text = label.Get();
  if (!text) return;
  text->text = "ID: " + Helpers::Text(g.InputId) + "\n" +
               "Start Position: " + Helpers::Text(g.StartPosition()) + "\n" +
               "Position: " + Helpers::Text(g.EndPosition) + "\n" +
               "Duration: " + Helpers::Text(g.EndTime - g.StartTime()) + "\n" +
               "Sameness: " + Helpers::Text(static_cast<double>(g.SwipeDirectionSameness)) + "\n" +
               "Travel distance: " + Helpers::Text(static_cast<double>(g.TravelDistance)) + "\n" +
               "Samples: " + Helpers::Text(g.Samples) + "\n" +
               "Realtime since startup: " + Helpers::Text(engine::Time::RealtimeSinceStartup()) +
               "\n" + "Starting Timestamp: " + Helpers::Text(g.StartTime()) + "\n" +
               "Ending Timestamp: " + Helpers::Text(g.EndTime) + "\n";
}

}  // namespace tovu
