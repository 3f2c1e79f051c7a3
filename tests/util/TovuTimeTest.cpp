#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "support/HmacVectors.hpp"
#include "util/TovuHmac.hpp"
#include "util/TovuRfc3339Time.hpp"
#include "util/TovuTime.hpp"
#include "util/TovuUnixTime.hpp"

using tovu::DateTimeKind;
using tovu::TovuRfc3339Time;
using tovu::TovuTime;
using tovu::TovuUnixTime;

namespace {

tovu::DateTime Civil(int y, int mo, int d, int h, int mi, int s, std::int64_t fraction = 0,
                     DateTimeKind kind = DateTimeKind::Utc) {
  const auto since =
      std::chrono::sys_days{std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(mo)} /
                            std::chrono::day{static_cast<unsigned>(d)}}
          .time_since_epoch() +
      std::chrono::hours(h) + std::chrono::minutes(mi) + std::chrono::seconds(s);
  return tovu::DateTime::FromSinceEpoch(
      std::chrono::duration_cast<tovu::DateTime::Ticks>(since) + tovu::DateTime::Ticks(fraction),
      kind);
}

// Runs a test in a chosen local zone and puts the system's back afterwards.
class LocalZoneScope {
 public:
  // A failed EXPECT lets the constructor finish; ASSERT could not be used here, because it returns
  // from the function and a constructor does not allow that.
  explicit LocalZoneScope(const char* zone) { EXPECT_TRUE(TovuTime::SetLocalZone(zone)) << zone; }
  ~LocalZoneScope() { TovuTime::SetLocalZone(""); }
};

class NowScope {
 public:
  // The time is captured by value, so the source stays valid after the argument is gone, and reads
  // the same moment until the scope ends.
  explicit NowScope(TovuTime::Clock::time_point at) {
    TovuTime::SetNowSource([at] { return at; });
  }
  ~NowScope() { TovuTime::SetNowSource(nullptr); }
};

}  // namespace

TEST(TovuHmacTest, MatchesTheRfc4231VectorsAndTheEmptyInput) {
  for (const auto& v : testing_support::HmacSha256Vectors())
    EXPECT_EQ(tovu::TovuHmac::Hash(v.key, v.data), v.hex) << v.data;
  // The vector whose tag is cut to 128 bits: its first 32 digits.
  EXPECT_EQ(tovu::TovuHmac::Hash(std::string(20, '\x0c'), "Test With Truncation").substr(0, 32),
            "a3b6167473100ee06e0c796c2955552b");
}

TEST(TovuRfc3339TimeTest, FormatsUtcLocalUnspecifiedAndTheMinimum) {
  LocalZoneScope zone("Europe/Moscow");
  struct Case {
    tovu::DateTime value;
    const char* text;
  };
  // The kind picks the suffix: Z, an offset or none. Fractions are dropped, not rounded. Zero
  // ticks print with Z even when the kind is Local, so no offset is worked out for the first
  // moment.
  const Case cases[] = {
      {Civil(2021, 5, 4, 3, 2, 1, 1234567), "2021-05-04T03:02:01Z"},
      {Civil(2021, 5, 4, 3, 2, 1, 0, DateTimeKind::Local), "2021-05-04T03:02:01+03:00"},
      {Civil(2021, 5, 4, 3, 2, 1, 0, DateTimeKind::Unspecified), "2021-05-04T03:02:01"},
      {tovu::DateTime::MinValue(), "0001-01-01T00:00:00Z"},
      {tovu::DateTime{0, DateTimeKind::Local}, "0001-01-01T00:00:00Z"},
      {Civil(1, 1, 1, 0, 0, 1), "0001-01-01T00:00:01Z"},
      {tovu::DateTime::MaxValue(), "9999-12-31T23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(TovuRfc3339Time::ToRfc3339(c.value), c.text);
  // Takes the place of Moscow for the rest of the test. The offset is negative with a half hour,
  // so the sign has to appear once in front and the minutes have to print as 30.
  LocalZoneScope west("America/St_Johns");
  EXPECT_EQ(TovuRfc3339Time::ToRfc3339(Civil(2021, 1, 4, 3, 2, 1, 0, DateTimeKind::Local)),
            "2021-01-04T03:02:01-03:30");
}

TEST(TovuRfc3339TimeTest, EachPatternParsesToTheMomentInLocalTime) {
  // Three hours ahead of UTC on the 2021 dates, so a forgotten conversion shows in the ticks.
  // Being ahead also keeps the local reading of the calendar's first moment within range.
  LocalZoneScope zone("Europe/Moscow");
  const auto& patterns = TovuRfc3339Time::DateTimePatterns();
  // Stops the test on another count, because the cases below refer to patterns by index, up to
  // patterns[9].
  ASSERT_EQ(patterns.size(), 10u);
  struct Case {
    const char* text;
    std::size_t pattern;  // index of the first pattern that takes it
    tovu::DateTime utc;
  };
  // The first seven patterns go from seven fraction digits down to one. An offset is subtracted to
  // reach UTC: 03:02:01.5-05:30 becomes 08:32:01.5, and 23:59:59-00:30 on 29 February 2020 runs
  // over into 1 March.
  const Case cases[] = {
      {"2021-05-04T03:02:01.1234567Z", 0, Civil(2021, 5, 4, 3, 2, 1, 1234567)},
      {"2021-05-04T03:02:01.123456Z", 1, Civil(2021, 5, 4, 3, 2, 1, 1234560)},
      {"2021-05-04T03:02:01.12345Z", 2, Civil(2021, 5, 4, 3, 2, 1, 1234500)},
      {"2021-05-04T03:02:01.1234+01:00", 3, Civil(2021, 5, 4, 2, 2, 1, 1234000)},
      {"2021-05-04T03:02:01.123Z", 4, Civil(2021, 5, 4, 3, 2, 1, 1230000)},
      {"2021-05-04T03:02:01.12Z", 5, Civil(2021, 5, 4, 3, 2, 1, 1200000)},
      {"2021-05-04T03:02:01.5-05:30", 6, Civil(2021, 5, 4, 8, 32, 1, 5000000)},
      {"2021-05-04T03:02:01+02:00", 7, Civil(2021, 5, 4, 1, 2, 1)},
      {"2021-05-04 03:02:01Z", 8, Civil(2021, 5, 4, 3, 2, 1)},
      // No zone: UTC (the zone-less sortable form is already taken by the empty zone of the
      // whole-seconds pattern).
      {"2021-05-04T03:02:01", 7, Civil(2021, 5, 4, 3, 2, 1)},
      {"2020-02-29T23:59:59-00:30", 7, Civil(2020, 3, 1, 0, 29, 59)},
      {"0001-01-01T00:00:00Z", 7, tovu::DateTime::MinValue()},
  };
  for (const Case& c : cases) {
    tovu::DateTime result;
    ASSERT_TRUE(TovuRfc3339Time::TryParseRfc3339(c.text, result)) << c.text;
    EXPECT_EQ(result.kind, DateTimeKind::Local) << c.text;
    // Ticks are compared in UTC, because the result is Local and the expected value is Utc.
    EXPECT_EQ(result.ToUniversalTime().ticks, c.utc.ticks) << c.text;
    // The pattern count stands for "none found yet" and also ends the loop at the first match, so
    // a later pattern that takes the same text does not matter.
    std::size_t first = patterns.size();
    for (std::size_t i = 0; i < patterns.size() && first == patterns.size(); ++i) {
      tovu::DateTime utc;
      if (TovuRfc3339Time::TryParseExact(c.text, patterns[i], utc)) first = i;
    }
    EXPECT_EQ(first, c.pattern) << c.text;
  }
  tovu::DateTime utc;
  EXPECT_TRUE(TovuRfc3339Time::TryParseExact("2021-05-04T03:02:01", patterns[9], utc))
      << "the sortable pattern itself reads a zone-less text";
  EXPECT_EQ(utc, Civil(2021, 5, 4, 3, 2, 1));
}

TEST(TovuRfc3339TimeTest, TextsOfAnyOtherShapeFailAndLeaveTheCurrentLocalTime) {
  // Besides wrong shapes, the list holds well-formed texts that name no real moment: 29 February
  // in a year without one, hour 24, second 60, and offsets that push the result one hour beyond
  // either end of the calendar.
  const char* texts[] = {
      "",
      "2021-05-04",
      "2021-05-04T03:02",
      "2021-05-04T03:02:01.12345678Z",  // eight fraction digits
      "2021-05-04T03:02:01.Z",
      "2021-05-04t03:02:01Z",
      "2021-05-04 03:02:01",  // a space wants the Z
      "2021-5-04T03:02:01Z",
      "21-05-04T03:02:01Z",
      "2021-02-29T00:00:00Z",
      "2021-04-31T00:00:00Z",
      "2021-13-01T00:00:00Z",
      "2021-05-04T24:00:00Z",
      "2021-05-04T03:60:00Z",
      "2021-05-04T03:02:60Z",
      "2021-05-04T03:02:01+0200",
      "2021-05-04T03:02:01+15:00",
      "2021-05-04T03:02:01+02:60",
      "2021-05-04T03:02:01Zjunk",
      " 2021-05-04T03:02:01Z",
      "2021-05-04T03:02:01Z ",
      "0000-01-01T00:00:00Z",
      "0001-01-01T00:00:00+01:00",  // before the first moment
      "9999-12-31T23:59:59-01:00",  // after the last
      "-001-01-01T00:00:00Z",
      "yesterday",
  };
  for (const char* text : texts) {
    // Starts far from the present, so an output left untouched would fail the comparison below.
    tovu::DateTime result = tovu::DateTime::MaxValue();
    EXPECT_FALSE(TovuRfc3339Time::TryParseRfc3339(text, result)) << text;
    EXPECT_EQ(result.kind, DateTimeKind::Local) << text;
    // The clock is read once by the parser and again here, so the two values may differ a little;
    // five seconds cover a slow run.
    EXPECT_LT(std::abs(result.ticks - TovuTime::LocalNow().ticks),
              5 * tovu::DateTime::TicksPerSecond)
        << text;
  }
}

TEST(TovuUnixTimeTest, RoundTripsAcrossTheWholeCalendarIncludingNegatives) {
  LocalZoneScope zone("Asia/Kolkata");
  // The first and last whole seconds of the calendar, 0001-01-01 00:00:00 and 9999-12-31 23:59:59,
  // in seconds from 1970.
  const std::int64_t first = -62'135'596'800, last = 253'402'300'799;
  // The LL suffix matters: 86,400 * 365 * 300 is about 9.46 billion and would overflow a 32-bit
  // int. The values also straddle zero and the 32-bit limit.
  const std::int64_t values[] = {first,         first + 1,     -86'400LL * 365 * 300, -1,  0, 1,
                                 2'147'483'647, 2'147'483'648, 4'102'444'800,         last};
  for (std::int64_t n : values) {
    const tovu::DateTime d = TovuUnixTime::ToDateTime(n);
    EXPECT_EQ(d.kind, DateTimeKind::Utc);
    EXPECT_EQ(TovuUnixTime::ToUnixTime(d), n);
    // Ahead of UTC, the last moment's local reading stops at the calendar's end.
    if (n != last) {
      EXPECT_EQ(TovuUnixTime::ToUnixTime(d.ToLocalTime()), n) << "local values go through UTC";
    }
  }
  // Both values lie less than 5:30 before the end of the calendar, so in this zone their local
  // readings stop at the same moment.
  EXPECT_EQ(TovuUnixTime::ToDateTime(last).ToLocalTime(), tovu::DateTime::MaxValue().ToLocalTime());
  EXPECT_EQ(TovuUnixTime::ToDateTime(0), Civil(1970, 1, 1, 0, 0, 0));
  EXPECT_EQ(TovuUnixTime::ToUnixTime(Civil(1969, 12, 31, 23, 59, 59, 5'000'000)), 0)
      << "-0.5 s cuts towards zero";
  // 05:30 on a clock 5:30 ahead of UTC is midnight UTC, hence 0.
  EXPECT_EQ(TovuUnixTime::ToUnixTime(Civil(1970, 1, 1, 5, 30, 0, 0, DateTimeKind::Local)), 0);
  // Scaling the two extreme values to ticks would overflow 64 bits, so the range has to be checked
  // on the seconds, before any multiplication.
  const std::int64_t outside[] = {first - 1, last + 1, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max()};
  for (std::int64_t n : outside) EXPECT_THROW(TovuUnixTime::ToDateTime(n), std::out_of_range) << n;
}

TEST(TovuTimeTest, CurrentTimeSaturatesIn32BitsAndNotIn64) {
  using std::chrono::seconds;
  struct Case {
    std::int64_t now;
    std::int32_t thirtyTwo;
  };
  // The values sit on and just beyond the 32-bit limits. Past them the 32-bit reading stays at the
  // nearest limit instead of wrapping round to the other sign.
  const Case cases[] = {
      {1'700'000'000, 1'700'000'000},
      {2'147'483'647, 2'147'483'647},
      {2'147'483'648, std::numeric_limits<std::int32_t>::max()},  // 2038-01-19 03:14:08
      {4'102'444'800, std::numeric_limits<std::int32_t>::max()},
      {-2'147'483'649, std::numeric_limits<std::int32_t>::min()},
  };
  for (const Case& c : cases) {
    NowScope at(TovuTime::Clock::time_point(seconds(c.now)));
    EXPECT_EQ(TovuTime::CurrentTimeUtc(), c.thirtyTwo) << c.now;
    EXPECT_EQ(TovuTime::CurrentTimeUtc64(), c.now);
    EXPECT_EQ(TovuUnixTime::ToUnixTime(TovuTime::UtcNow()), c.now);
  }
  // -1.5 s is cut to -1, where rounding down would give -2.
  NowScope half(TovuTime::Clock::time_point(std::chrono::milliseconds(-1500)));
  EXPECT_EQ(TovuTime::CurrentTimeUtc64(), -1) << "cut towards zero";
}

TEST(TovuTimeTest, StopwatchesCountFromTheirLastStart) {
  TovuTime::Timers->clear();
  EXPECT_EQ(TovuTime::GetTime("never"), 0.0f);
  TovuTime::StartTimer("load");
  (*TovuTime::Timers)["load"] -= 10 * tovu::DateTime::TicksPerSecond;  // started ten seconds ago
  EXPECT_NEAR(TovuTime::GetTime("load"), 10.0f, 0.5f);
  TovuTime::StartTimer("load");
  EXPECT_LT(TovuTime::GetTime("load"), 0.5f) << "a second start restarts it";
  EXPECT_EQ(TovuTime::Timers->size(), 1u);
  TovuTime::Timers->clear();
}

TEST(TovuTimeTest, LocalTimeTextReadsInTheLocalZone) {
  LocalZoneScope zone("Europe/Moscow");
  TovuTime::Micros at;
  ASSERT_TRUE(TovuTime::TryParseLocalTime("2026-12-24 10:00:00", at));
  // Moscow is three hours ahead, so 10:00 there is 07:00 UTC.
  EXPECT_EQ(at.time_since_epoch(), Civil(2026, 12, 24, 7, 0, 0).SinceEpoch());
  EXPECT_EQ(TovuTime::FormatLocalTime(at), "2026-12-24 10:00:00");
  // A refused text must leave the output alone: the last check of this test formats the same
  // variable and expects the time parsed first.
  EXPECT_FALSE(TovuTime::TryParseLocalTime("2026-12-24 10:00:00", at, 1970, 2025)) << "year range";
  EXPECT_FALSE(TovuTime::TryParseLocalTime("2025-12-31 23:59:60", at, 1970, 2025))
      << "a leap second may not carry into the year after the last";
  TovuTime::Micros leap;
  // Second 60 is accepted and carried into the next minute, here across midnight and the year's
  // end. The range check above therefore has to look at the year after the carry, 2026 and not
  // 2025.
  ASSERT_TRUE(TovuTime::TryParseLocalTime("2024-12-31 23:59:60", leap));
  EXPECT_EQ(TovuTime::FormatLocalTime(leap), "2025-01-01 00:00:00");
  EXPECT_FALSE(TovuTime::SetLocalZone("Nowhere/Atlantis"));
  EXPECT_EQ(TovuTime::FormatLocalTime(at), "2026-12-24 10:00:00")
      << "a refused zone changes nothing";
}

// Around the clock changes of zones in both hemispheres: a reading the clocks skipped moves on by
// the gap, a reading they show twice is the earlier moment, and the offset written is one the
// zone really has then.
TEST(TovuTimeTest, ReadingsAroundClockChangesTakeTheStandardMoment) {
  struct Case {
    const char* zone;
    const char* local;  // as the clock on the wall reads
    const char* rfc;    // written as a local date-time
    const char* utc;
  };
  const Case cases[] = {
      {"Europe/Berlin", "2021-03-28 02:30:00", "2021-03-28T03:30:00+02:00", "2021-03-28 01:30:00"},
      {"Europe/Berlin", "2021-03-28 01:59:59", "2021-03-28T01:59:59+01:00", "2021-03-28 00:59:59"},
      {"Europe/Berlin", "2021-03-28 03:00:00", "2021-03-28T03:00:00+02:00", "2021-03-28 01:00:00"},
      {"Europe/Berlin", "2021-10-31 02:30:00", "2021-10-31T02:30:00+02:00", "2021-10-31 00:30:00"},
      {"America/New_York", "2021-03-14 02:30:00", "2021-03-14T03:30:00-04:00",
       "2021-03-14 07:30:00"},
      {"America/New_York", "2021-11-07 01:30:00", "2021-11-07T01:30:00-04:00",
       "2021-11-07 05:30:00"},
      {"Australia/Sydney", "2021-10-03 02:30:00", "2021-10-03T03:30:00+11:00",
       "2021-10-02 16:30:00"},
      {"Australia/Sydney", "2021-04-04 02:30:00", "2021-04-04T02:30:00+11:00",
       "2021-04-03 15:30:00"},
      // Half an hour forward, in the south.
      {"Australia/Lord_Howe", "2021-10-03 02:15:00", "2021-10-03T02:45:00+11:00",
       "2021-10-02 15:45:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.local);
    LocalZoneScope zone(c.zone);
    TovuTime::Micros at;
    ASSERT_TRUE(TovuTime::TryParseLocalTime(c.local, at));
    tovu::DateTime wall;
    ASSERT_TRUE(TovuRfc3339Time::TryParseExact(std::string(c.local).replace(10, 1, "T"),
                                               "yyyy'-'MM'-'dd'T'HH':'mm':'ss", wall));
    wall.kind = DateTimeKind::Local;
    EXPECT_EQ(TovuRfc3339Time::ToRfc3339(wall), c.rfc);
    tovu::DateTime utc;
    ASSERT_TRUE(TovuRfc3339Time::TryParseExact(std::string(c.utc).replace(10, 1, "T"),
                                               "yyyy'-'MM'-'dd'T'HH':'mm':'ss", utc));
    EXPECT_EQ(wall.ToUniversalTime(), utc);
    EXPECT_EQ(at.time_since_epoch(),
              std::chrono::duration_cast<std::chrono::microseconds>(utc.SinceEpoch()));
    // What was written reads back as the same moment.
    tovu::DateTime back;
    ASSERT_TRUE(TovuRfc3339Time::TryParseRfc3339(c.rfc, back));
    EXPECT_EQ(back.ToUniversalTime(), utc);
  }
}
