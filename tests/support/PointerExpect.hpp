#pragma once
// The one check of a pointer event's kind, place and time stamp the input tests share.
#include <gtest/gtest.h>

#include "engine/Math.hpp"
#include "engine/input/PointerEvent.hpp"

namespace testing_support {

inline void ExpectPointerAt(const engine::PointerEvent& e, engine::PointerEvent::Kind kind,
                            engine::Vec2 position, double time) {
  EXPECT_EQ(e.kind, kind);
  EXPECT_FLOAT_EQ(e.position.x, position.x);
  EXPECT_FLOAT_EQ(e.position.y, position.y);
  EXPECT_DOUBLE_EQ(e.time, time);
}

}  // namespace testing_support
