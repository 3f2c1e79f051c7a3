// Reading asset fields: a number must fit the field's type exactly, and a rule names its bound,
// the value and the field, leaving the field as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/JsonFields.hpp"

namespace {

namespace ej = engine::json;

// The error of reading text into a T, or "" when it reads.
template <class T>
std::string ReadError(const std::string& text) {
  T out{};
  try {
    ej::Read(nlohmann::json::parse(text), out);
  } catch (const ej::FieldError& e) {
    return e.what();
  }
  return "";
}

// The edge sits where the integer limit and the nearest double part. The int64 top, 2^63 - 1, has
// no exact double and rounds up to 2^63, so a plain comparison with the top turned into a double
// would let 2^63 through. The bottom, -2^63, is exact as a double and has to read without an
// error.
TEST(JsonFieldsTest, NumbersMustFitTheirTypeAtTheEdges) {
  struct Case {
    const char* what;
    std::function<std::string()> read;
    // Compared as a prefix, so a row may give only the word "number" where the printed digits
    // don't matter.
    const char* expected;  // the start of the error, "" for none
  };
  const Case cases[] = {
      {"2^63 as a float for an int64",
       [] { return ReadError<std::int64_t>("9.223372036854775808e18"); },
       "number 9.223372036854776e+18 out of range"},
      {"-2^63 as a float for an int64",
       [] { return ReadError<std::int64_t>("-9.223372036854775808e18"); }, ""},
      {"2^64 as a float for a uint64",
       [] { return ReadError<std::uint64_t>("1.8446744073709551616e19"); }, "number"},
      {"2^31 as a float for an int32", [] { return ReadError<std::int32_t>("2147483648.0"); },
       "number 2147483648.0 out of range"},
      {"the int32 top as a float", [] { return ReadError<std::int32_t>("2147483647.0"); }, ""},
      {"past a float", [] { return ReadError<float>("1e39"); }, "number 1e+39 out of range"},
      {"the float top", [] { return ReadError<float>("3.4e38"); }, ""},
      {"an infinity built in code",
       [] {
         // JSON text has no way to write an infinity, so this row hands Read a value made in code
         // instead of going through ReadError.
         float out = 0;
         try {
           ej::Read(nlohmann::json(std::numeric_limits<double>::infinity()), out);
         } catch (const ej::FieldError& e) {
           return std::string(e.what());
         }
         return std::string();
       },
       "expected a finite number"},
      {"a huge integer for a float", [] { return ReadError<float>("18446744073709551615"); }, ""},
  };
  for (const Case& c : cases) {
    const std::string error = c.read();
    // An empty string is a prefix of every string, so the check with rfind would pass whatever the
    // error; rows that expect success need this comparison with "".
    if (*c.expected == '\0')
      EXPECT_EQ(error, "") << c.what;
    else
      EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
  }
}

TEST(JsonFieldsTest, ARuleNamesItsBoundTheValueAndTheFieldAndKeepsTheOldValue) {
  const auto j = nlohmann::json::parse(
      R"({"coins": -1, "life": 0, "pause": -0.25, "list": [], "name": "", "fine": 2.5})");
  // The starting values differ from those in the JSON, so an overwrite by a rejected field would
  // show in the checks after the loop.
  int coins = 7;
  float life = 5, pause = 1, fine = 0;
  std::vector<int> list{1};
  std::string name = "kept";
  struct Case {
    std::function<void()> read;
    const char* expected;
  };
  // Above leaves its bound out, so 0 fails Above{0}, while AtLeast takes the bound in and needs -1
  // or -0.25 to fail.
  const Case cases[] = {
      {[&] { ej::Optional(j, "coins", coins, ej::AtLeast{0}); },
       "field coins: must be ≥ 0, got -1"},
      {[&] { ej::Required(j, "life", life, ej::Above{0.0f}); }, "field life: must be > 0, got 0"},
      {[&] { ej::Optional(j, "pause", pause, ej::AtLeast{0.0f}); },
       "field pause: must be ≥ 0, got -0.25"},
      {[&] { ej::Required(j, "list", list, ej::NonEmpty{}); }, "field list: must not be empty"},
      {[&] { ej::Required(j, "name", name, ej::NonEmpty{}); }, "field name: must not be empty"},
      {[&] { ej::Required(j, "absent", life, ej::Above{0.0f}); }, "field absent: missing"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      // ADD_FAILURE records the failure without throwing, so the remaining rows still run.
      ADD_FAILURE() << "no error for " << c.expected;
    } catch (const ej::FieldError& e) {
      EXPECT_STREQ(e.what(), c.expected);
    }
  }
  EXPECT_EQ(coins, 7);
  EXPECT_FLOAT_EQ(life, 5);
  EXPECT_FLOAT_EQ(pause, 1);
  EXPECT_EQ(list, std::vector<int>{1});
  EXPECT_EQ(name, "kept");

  EXPECT_TRUE(ej::Optional(j, "fine", fine, ej::Above{0.0f}));
  EXPECT_FLOAT_EQ(fine, 2.5f);
  // The 2.5 already held would break Above{100}, so this also shows that the rule is not applied
  // to a default when the field is absent.
  EXPECT_FALSE(ej::Optional(j, "absent", fine, ej::Above{100.0f})) << "absent keeps the default";
  EXPECT_FLOAT_EQ(fine, 2.5f);
}

}  // namespace
