#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/UnexpectedEnum.hpp"

namespace {

TEST(UnexpectedEnumTest, TheErrorNamesTheTypeTheValueAndTheParameter) {
  struct Case {
    const char* type;
    long long value;
    const char* parameter;
    const char* message;
  };
  for (const Case& c : {
           Case{"VSColor", 7, "", "VSColor value out of range: 7"},
           Case{"DamageFrom", -1, "from", "DamageFrom value out of range: -1 (parameter \"from\")"},
       }) {
    try {
      engine::ThrowUnexpectedEnum(c.type, c.value, c.parameter);
      ADD_FAILURE() << "no throw for " << c.type;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
