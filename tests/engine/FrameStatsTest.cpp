#include <gtest/gtest.h>

#include <string>

#include "engine/FrameStats.hpp"

using engine::FrameStats;

namespace {

// Four frames of 10, 20, 30 and 40 ms; `paced` has the window sleep 8 ms in each.
FrameStats::Summary FourFrames(bool paced) {
  FrameStats stats;
  stats.Enable();
  double now = 100;
  for (int i = 1; i <= 4; ++i) {
    stats.BeginFrame(now);
    if (paced) stats.AddPacingWait(0.008);
    now += 0.010 * i;
    stats.EndFrame(now, 1.0 / 60.0);
  }
  return stats.Summarise();
}

TEST(FrameStatsTest, APacedWindowsSleepIsTakenOutOfItsWorkNotOutOfItsFrames) {
  const FrameStats::Summary paced = FourFrames(true);
  const FrameStats::Summary unpaced = FourFrames(false);
  EXPECT_DOUBLE_EQ(paced.p50Ms, unpaced.p50Ms) << "a frame is as long as it was, sleep and all";
  EXPECT_DOUBLE_EQ(paced.maxMs, unpaced.maxMs);
  ASSERT_TRUE(paced.paced);
  EXPECT_NEAR(paced.busyP50Ms, unpaced.p50Ms - 8, 1e-3);
  EXPECT_NEAR(paced.busyP99Ms, unpaced.p99Ms - 8, 1e-3);
  EXPECT_NE(FrameStats::Format(paced).find(", without the pacing sleep p50 "), std::string::npos);
  EXPECT_FALSE(unpaced.paced);
  EXPECT_EQ(FrameStats::Format(unpaced).find("pacing"), std::string::npos)
      << "a run that never sleeps prints the line as it always was";
}

}  // namespace
