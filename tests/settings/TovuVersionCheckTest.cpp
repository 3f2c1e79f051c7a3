#include <gtest/gtest.h>

#include <cstdint>

#include "settings/TovuVersionCheck.hpp"

namespace tovu {
namespace {

using Version = TovuVersionCheck::Version;

struct ParseCase {
  const char* text;
  Version expected;
};

TEST(TovuVersionCheckTest, ParsesMajorMinorPatch) {
  const ParseCase cases[] = {
      {"1.2.10", {1, 2, 10}},
      {"1.3.0b2", {1, 3, 0}},  // beta build: the suffix goes
      {"2.3.1f1", {2, 3, 1}},  // fix build
      {"4.0a1.7", {4, 0, 0}},  // the cut comes before the split
      {"5.6p3", {5, 6, 0}},
      {"7", {7, 0, 0}},  // missing parts are 0
      {"", {0, 0, 0}},
      {" 3 . -1 .x", {3, -1, 0}},  // blanks around, a sign, and garbage
      {"+4.\t5\t.6", {4, 5, 6}},
      {"1..3", {1, 0, 3}},       // an empty part is 0
      {"- 1.2 3.4", {0, 0, 4}},  // sign apart from the digits, blank inside: not numbers
      {"2147483647.2147483648.-2147483648", {2147483647, 0, INT32_MIN}},  // 32 bits only
      {"99999999999999999999.1", {0, 1, 0}},
      {"1.2.3.4", {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("version \"") + c.text + "\"");
    EXPECT_EQ(TovuVersionCheck::Parse(c.text), c.expected);
    EXPECT_EQ(TovuVersionCheck::MajorVersion(c.text), c.expected.major);
    EXPECT_EQ(TovuVersionCheck::MinorVersion(c.text), c.expected.minor);
    EXPECT_EQ(TovuVersionCheck::PatchVersion(c.text), c.expected.patch);
  }
  EXPECT_EQ(TovuVersionCheck::PartialVersion("7", 2), 0);
  EXPECT_EQ(TovuVersionCheck::PartialVersion("", 0), 0);
  EXPECT_EQ(TovuVersionCheck::PartialVersion("1.2.3.4", 3), 4);
  EXPECT_EQ(TovuVersionCheck::PartialVersion("1.2.3", -1), 0);
}

enum class Order { Less, Same, Greater };

struct CompareCase {
  const char* a;
  const char* b;
  Order order;
};

TEST(TovuVersionCheckTest, ComparesFieldByFieldAsNumbers) {
  const CompareCase cases[] = {
      {"1.2.9", "1.2.10", Order::Less},  // numbers, not text
      {"1.3.0b2", "1.3.0", Order::Same},
      {"2.3.1f1", "2.3.1", Order::Same},
      {"1.10.0", "1.9.99", Order::Greater},
      {"2", "1.99.99", Order::Greater},  // major decides first
      {"", "0.0.0", Order::Same},        // an empty remote version reports no update
      {"", "0.0.1", Order::Less},
      {"x.y.z", "0", Order::Same},
      {"1.-1", "1.0", Order::Less},
      {"9.9.9", "0.1.0", Order::Greater},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    bool less = c.order == Order::Less, same = c.order == Order::Same;
    EXPECT_EQ(TovuVersionCheck::LessThan(c.a, c.b), less);
    EXPECT_EQ(TovuVersionCheck::LessThanOrEqual(c.a, c.b), less || same);
    EXPECT_EQ(TovuVersionCheck::Equal(c.a, c.b), same);
    EXPECT_EQ(TovuVersionCheck::GreaterThan(c.a, c.b), !less && !same);
    EXPECT_EQ(TovuVersionCheck::GreaterThanOrEqual(c.a, c.b), !less);
    // and the same pair the other way round
    EXPECT_EQ(TovuVersionCheck::GreaterThan(c.b, c.a), less);
    EXPECT_EQ(TovuVersionCheck::Equal(c.b, c.a), same);
  }
}

}  // namespace
}  // namespace tovu
