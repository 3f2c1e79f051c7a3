#pragma once
// A swipe (or a stroke that may become one) as the gesture controller reports it.
#include <memory>
#include <string>

#include "engine/Math.hpp"
#include "input/ActiveGesture.hpp"

namespace tovu {

struct SwipeInput {
  int InputId = 0;
  engine::Vec2 StartPosition;
  engine::Vec2 PreviousPosition;
  engine::Vec2 EndPosition;
  engine::Vec2 SwipeDirection;          // unit vector from start to end; zero if they coincide
  engine::Vec2 SwipeDirectionRightTop;  // SwipeDirection on the right and up axes
  float SwipeVelocity = 0;              // pixels per second
  float TravelDistance = 0;
  double SwipeDuration = 0;
  float SwipeSameness = 0;
  bool IsPointerOverUi = false;
  std::shared_ptr<const ActiveGesture> RawGesture;

  SwipeInput() = default;
  explicit SwipeInput(std::shared_ptr<const ActiveGesture> gesture);

  // "SwipeInput", then " Name" and the value of each field, for log lines.
  std::string ToString() const;
};

}  // namespace tovu
