#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/DateCalendarClock.hpp"

namespace {

std::chrono::local_seconds ZoneLocal(int y, unsigned mo, unsigned d, int h, int mi) {
  using namespace std::chrono;
  return local_days{year{y} / month{mo} / day{d}} + hours(h) + minutes(mi);
}
std::chrono::sys_seconds ZoneUtc(int y, unsigned mo, unsigned d, int h, int mi) {
  using namespace std::chrono;
  return sys_days{year{y} / month{mo} / day{d}} + hours(h) + minutes(mi);
}

TEST(DateCalendarClockTest, TellsGapsAndFoldsOfBothHemispheres) {
  using namespace std::chrono;
  using Kind = engine::LocalOffsets::Kind;
  struct Case {
    const char* zone;
    local_seconds local;
    Kind kind;
    seconds earlier, later;
    sys_seconds change;
  };
  const std::vector<Case> cases = {
      {"Europe/Berlin", ZoneLocal(2021, 3, 28, 2, 30), Kind::Skipped, hours(1), hours(2),
       ZoneUtc(2021, 3, 28, 1, 0)},
      {"Europe/Berlin", ZoneLocal(2021, 10, 31, 2, 30), Kind::Ambiguous, hours(2), hours(1),
       ZoneUtc(2021, 10, 31, 1, 0)},
      {"Europe/Berlin", ZoneLocal(2021, 7, 1, 12, 0), Kind::Unique, hours(2), hours(2), {}},
      {"America/New_York", ZoneLocal(2021, 3, 14, 2, 30), Kind::Skipped, hours(-5), hours(-4),
       ZoneUtc(2021, 3, 14, 7, 0)},
      {"Australia/Sydney", ZoneLocal(2021, 10, 3, 2, 30), Kind::Skipped, hours(10), hours(11),
       ZoneUtc(2021, 10, 2, 16, 0)},
      {"Australia/Sydney", ZoneLocal(2021, 4, 4, 2, 30), Kind::Ambiguous, hours(11), hours(10),
       ZoneUtc(2021, 4, 3, 16, 0)},
  };
  for (const Case& c : cases) {
    desktop::DateCalendarClock clock;
    std::string problem;
    ASSERT_TRUE(clock.UseZone(c.zone, problem)) << problem;
    EXPECT_EQ(clock.ZoneName(), c.zone);
    const engine::LocalOffsets got = clock.OffsetsAt(c.local);
    EXPECT_EQ(got.kind, c.kind) << c.zone;
    EXPECT_EQ(got.earlier, c.earlier) << c.zone;
    EXPECT_EQ(got.later, c.later) << c.zone;
    EXPECT_EQ(got.change, c.change) << c.zone;
    // Just after the change the later offset holds.
    if (c.kind != Kind::Unique) {
      EXPECT_EQ(clock.OffsetAt(c.change), c.later) << c.zone;
    }
  }
}

TEST(DateCalendarClockTest, AnUnknownZoneIsRefusedAndTheChosenOneKept) {
  using namespace std::chrono;
  desktop::DateCalendarClock clock;
  std::string problem;
  ASSERT_TRUE(clock.UseZone("Asia/Kolkata", problem));
  EXPECT_FALSE(clock.UseZone("Nowhere/Atlantis", problem));
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(clock.ZoneName(), "Asia/Kolkata");
  EXPECT_EQ(clock.OffsetAt(ZoneUtc(2021, 1, 1, 0, 0)), hours(5) + minutes(30));
}

}  // namespace
