/*
 * Copies the measurements of an ActiveGesture into a SwipeInput and derives duration, direction
 * and speed from them. The copied values stay as they were at construction, while RawGesture
 * shares the gesture itself, which later samples can still change.
 */
#include "input/SwipeInput.hpp"

#include "input/Helpers.hpp"
#include "input/TapInput.hpp"

namespace tovu {

// Members are initialised in the order the struct declares them, and RawGesture is declared last,
// so every read of the gesture happens before it is moved away.
SwipeInput::SwipeInput(std::shared_ptr<const ActiveGesture> gesture)
    : InputId(gesture->InputId),
      StartPosition(gesture->StartPosition()),
      PreviousPosition(gesture->PreviousPosition),
      EndPosition(gesture->EndPosition),
      TravelDistance(gesture->TravelDistance),
      SwipeDuration(gesture->EndTime - gesture->StartTime()),
      SwipeSameness(gesture->SwipeDirectionSameness),
      IsPointerOverUi(PointerOverUi(gesture->EndPosition)),
      RawGesture(std::move(gesture)) {
  // A stroke from (0, 0) to (3, 4) gives (0.6, 0.8).
  SwipeDirection = (EndPosition - StartPosition).Normalized();
  const engine::Vec2 right{1, 0}, up{0, 1};
  SwipeDirectionRightTop = {engine::Vec2::Dot(SwipeDirection, right),
                            engine::Vec2::Dot(SwipeDirection, up)};
  // Speed comes from TravelDistance: 50 pixels in 0.25 s make 200. A zero duration gives 0 instead
  // of a division by zero.
  SwipeVelocity = SwipeDuration > 0 ? static_cast<float>(TravelDistance / SwipeDuration) : 0.0f;
}

std::string SwipeInput::ToString() const {
  return "SwipeInput InputId" + Helpers::Text(InputId) + " StartPosition" +
         Helpers::Text(StartPosition) + " PreviousPosition" + Helpers::Text(PreviousPosition) +
         " EndPosition" + Helpers::Text(EndPosition) + " SwipeDirection" +
         Helpers::Text(SwipeDirection) + " SwipeDuration" + Helpers::Text(SwipeDuration) +
         " TravelDistance" + Helpers::Text(static_cast<double>(TravelDistance)) + " SwipeSameness" +
         Helpers::Text(static_cast<double>(SwipeSameness)) + " IsPointerOverUi" +
         Helpers::Text(IsPointerOverUi) + " SwipeDirectionRightTop" +
         Helpers::Text(SwipeDirectionRightTop) + " SwipeVelocity" +
         Helpers::Text(static_cast<double>(SwipeVelocity));
}

}  // namespace tovu
