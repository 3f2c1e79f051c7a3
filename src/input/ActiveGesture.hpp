#pragma once
// One contact in progress (a finger, the mouse button or the pen tip): where and when it
// began, where it is now, how far it travelled and how straight.
#include "engine/Math.hpp"

namespace tovu {

class ActiveGesture {
 public:
  ActiveGesture(int inputId, engine::Vec2 startPosition, double startTime);

  // Adds one sample. A sample that does not move only advances the time.
  void SubmitPoint(engine::Vec2 position, double time);

  engine::Vec2 StartPosition() const { return startPosition_; }
  double StartTime() const { return startTime_; }

  engine::Vec2 EndPosition;
  double EndTime = 0;
  double PrevTime = 0;
  int InputId = 0;
  engine::Vec2 PreviousPosition;  // before the latest move; (0, 0) until the first one
  int Samples = 1;                // 1 + the moves so far
  // The overall direction against the mean direction of the moves: 1 for a straight stroke,
  // towards 0 or below for one that turns back.
  float SwipeDirectionSameness = 1;
  float TravelDistance = 0;

 private:
  engine::Vec2 startPosition_;
  double startTime_;
  engine::Vec2 accumulatedNormalized;
};

}  // namespace tovu
