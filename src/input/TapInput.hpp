#pragma once
// A press as the gesture controller reports it: where it began and is now, how long it lasted
// and how far it wandered.
#include <memory>

#include "engine/Math.hpp"
#include "input/ActiveGesture.hpp"

namespace tovu {

struct TapInput {
  engine::Vec2 PressPosition;
  engine::Vec2 ReleasePosition;
  double TapDuration = 0;
  float TapDrift = 0;
  double TimeStamp = 0;
  bool IsPointerOverUi = false;
  std::shared_ptr<const ActiveGesture> RawGesture;

  TapInput() = default;
  // Asks the UI event system whether the pointer is over the UI now.
  explicit TapInput(std::shared_ptr<const ActiveGesture> gesture);
};

// Whether a point on the screen lies over UI that catches the pointer.
bool PointerOverUi(engine::Vec2 position);

}  // namespace tovu
