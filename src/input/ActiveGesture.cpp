/*
 * Folds each new position into running totals, so the distance and straightness of a stroke are
 * known at once without storing its points.
 */
#include "input/ActiveGesture.hpp"

#include "input/Helpers.hpp"

namespace tovu {

ActiveGesture::ActiveGesture(int inputId, engine::Vec2 startPosition, double startTime)
    : EndPosition(startPosition),
      EndTime(startTime),
      PrevTime(startTime),
      InputId(inputId),
      startPosition_(startPosition),
      startTime_(startTime) {}

void ActiveGesture::SubmitPoint(engine::Vec2 position, double time) {
  engine::Vec2 d = position - EndPosition;
  float m = d.Length();
  PrevTime = EndTime;
  EndTime = time;
  if (Helpers::Approximately(m, 0)) return;
  engine::Vec2 u = d / m;
  Samples += 1;
  engine::Vec2 s = (position - startPosition_).Normalized();
  PreviousPosition = EndPosition;
  EndPosition = position;
  accumulatedNormalized += u;
  // Samples was just raised, so Samples - 1 counts the moves. Ten right, then ten up, gives (0.71,
  // 0.71) against (0.5, 0.5), about 0.71.
  SwipeDirectionSameness =
      engine::Vec2::Dot(s, accumulatedNormalized / static_cast<float>(Samples - 1));
  TravelDistance += m;
}

}  // namespace tovu
