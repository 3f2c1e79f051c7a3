// The calendar time: on the simulated clock it is the system's time at the first look moved on
// by the simulated seconds, a test may set it, the developer offset adds to it, and an engine's
// end forgets all of it.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/WallClock.hpp"
#include "support/TestWorld.hpp"

namespace {

using engine::WallClock;
using namespace std::chrono_literals;

TEST(WallClock, ASimulatedRunMovesTheCalendarWithItsClockAndTheOffsetAddsOn) {
  const auto before = std::chrono::system_clock::now();
  {
    testing_support::TestWorld world;
    const auto first = WallClock::Now();
    EXPECT_GE(first, before);
    EXPECT_LT(first - before, std::chrono::system_clock::duration(1min));
    world.StepSeconds(10);
    EXPECT_NEAR(std::chrono::duration<double>(WallClock::Now() - first).count(), 10, 0.02)
        << "the simulated seconds, not the machine's";

    const auto set = WallClock::FromLocal(2026, 2, 28, 23, 59, 30);
    WallClock::Set(set);
    world.StepSeconds(1);
    EXPECT_NEAR(std::chrono::duration<double>(WallClock::Now() - set).count(), 1, 0.02);
    WallClock::SetOffset(24h);
    EXPECT_EQ(WallClock::LocalDate(WallClock::Now()), (WallClock::Date{2026, 3, 1}));
    WallClock::Advance(48h);
    EXPECT_EQ(WallClock::LocalDate(WallClock::Now()), (WallClock::Date{2026, 3, 3}));
  }
  testing_support::TestWorld next;
  EXPECT_EQ(WallClock::Offset(), 0s);
  EXPECT_LT(WallClock::Now() - before, std::chrono::system_clock::duration(1min))
      << "the next run starts from the system's time again";
}

}  // namespace
