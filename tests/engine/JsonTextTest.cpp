#include <gtest/gtest.h>

#include <string>

#include "engine/JsonText.hpp"

namespace {

using engine::json::NestingDepth;
using engine::json::ParseText;

// Brackets inside strings and comments are no nesting; the bound is checked before parsing, so
// thousands of levels are refused without a deep parse, copy or free.
TEST(JsonTextTest, NestingIsBoundedAndCountedOutsideStringsAndComments) {
  struct Case {
    std::string text;
    bool comments;
    int depth;
  };
  const Case cases[] = {
      {R"({"a": [1, {"b": []}]})", false, 4},
      {R"({"a": "[[[[{{{{", "b": "\"[["})", false, 1},
      {"// [[[[\n{\"a\": 1} /* {{{{ */", true, 1},
      {std::string(5000, '[') + std::string(5000, ']'), false, 5000},
      {std::string(20, '{'), false, 20},  // unbalanced: as far as it goes
  };
  for (const auto& c : cases) EXPECT_EQ(NestingDepth(c.text, c.comments), c.depth) << c.text;

  std::string problem;
  EXPECT_TRUE(ParseText(std::string(64, '[') + std::string(64, ']'), problem));
  EXPECT_FALSE(ParseText(std::string(65, '[') + std::string(65, ']'), problem));
  EXPECT_EQ(problem, "nested deeper than 64 levels");
  EXPECT_FALSE(ParseText(R"({"TimeSpawn": NaN})", problem));
  EXPECT_EQ(problem.rfind("not JSON: parse error", 0), 0u) << problem;
  EXPECT_FALSE(ParseText("{} // note", problem)) << "comments only where allowed";
  EXPECT_TRUE(ParseText("{} // note", problem, true));
}

}  // namespace
