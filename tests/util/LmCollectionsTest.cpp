#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Log.hpp"
#include "util/LmCollectHelper.hpp"
#include "util/LmMultiKeyDictionary.hpp"
#include "util/LmSerializedDictionary.hpp"
#include "util/TovuEnumUtil.hpp"

using tovu::LmCollectHelper;
using tovu::TovuEnumUtil;

namespace {

// The values are single bits, so a list of names can be combined into one number.
enum class UtilTestFlags : std::int32_t { None = 0, Fire = 1, Ice = 2, Poison = 4 };
// One unsigned byte wide, which lets the range checks use 255 and 256.
enum class UtilTestSmall : std::uint8_t { Zero = 0, One = 1 };

class ScoreDictionary : public tovu::LmSerializedDictionary<std::string, int> {};

}  // namespace

template <>
struct engine::EnumNames<UtilTestFlags> {
  static constexpr engine::EnumName<UtilTestFlags> entries[] = {{UtilTestFlags::None, "None"},
                                                                {UtilTestFlags::Fire, "Fire"},
                                                                {UtilTestFlags::Ice, "Ice"},
                                                                {UtilTestFlags::Poison, "Poison"}};
};
template <>
struct engine::EnumNames<UtilTestSmall> {
  static constexpr engine::EnumName<UtilTestSmall> entries[] = {{UtilTestSmall::Zero, "Zero"},
                                                                {UtilTestSmall::One, "One"}};
};

TEST(TovuEnumUtilTest, NamesNumbersAndFlagListsParseAndAnythingElseGivesTheDefault) {
  struct Case {
    const char* text;
    bool parses;
    int value;
  };
  // Names ignore case and outer spaces, and lists combine bit by bit: Fire, Poison is 1 | 4 = 5,
  // while ice,fire,ice stays 3 because a repeated bit adds nothing. One bad or empty item fails
  // the whole list. Numbers must be whole, decimal and within the underlying type, so 99999999999
  // fails for 32 bits.
  const Case cases[] = {
      {"Fire", true, 1},
      {"fIRE", true, 1},
      {"  Ice ", true, 2},
      {"Fire, Poison", true, 5},
      {"ice,fire,ice", true, 3},
      {"4", true, 4},
      {"-7", true, -7},
      {"+2", true, 2},
      {"99", true, 99},  // numbers need no name
      {"", false, 0},
      {"   ", false, 0},
      {"Water", false, 0},
      {"Fire,", false, 0},
      {",Fire", false, 0},
      {"Fire,Water", false, 0},
      {"1.5", false, 0},
      {"0x4", false, 0},
      {"-", false, 0},
      {"99999999999", false, 0},
      {"Fire Ice", false, 0},
  };
  for (const Case& c : cases) {
    // Starts at Ice, which is 2, so a failed parse that left the output untouched would not pass
    // for the expected 0.
    UtilTestFlags out = UtilTestFlags::Ice;
    EXPECT_EQ(TovuEnumUtil::TryParseEnum(c.text, out), c.parses) << c.text;
    EXPECT_EQ(static_cast<int>(out), c.value) << c.text;
    EXPECT_EQ(TovuEnumUtil::CanBeParsedToEnum<UtilTestFlags>(c.text), c.parses) << c.text;
  }
  UtilTestSmall small = UtilTestSmall::One;
  EXPECT_FALSE(TovuEnumUtil::TryParseEnum("256", small)) << "outside the underlying type";
  EXPECT_FALSE(TovuEnumUtil::TryParseEnum("-1", small));
  // 255 has no name in the enum but is the largest value the byte can hold, so it is accepted.
  EXPECT_TRUE(TovuEnumUtil::TryParseEnum("255", small));
}

TEST(TovuEnumUtilTest, ParseEnumOfAnUnknownNameWarnsAndGivesTheDefault) {
  engine::Log::Capture log;
  EXPECT_EQ(TovuEnumUtil::ParseEnum<UtilTestFlags>("poison"), UtilTestFlags::Poison);
  // Counted between the two calls, so the warning checked later must come from the unknown name.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(TovuEnumUtil::ParseEnum<UtilTestFlags>("Lava"), UtilTestFlags::None);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{"Enum Parsing failed: Requested value 'Lava' was not found."});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(LmCollectHelperTest, MergesAndAsksAboutKeys) {
  const std::map<std::string, int> extra{{"a", 10}, {"c", 30}};
  std::map<std::string, int> over{{"a", 1}, {"b", 2}};
  LmCollectHelper::AddRangeOverride(over, extra);
  EXPECT_EQ(over, (std::map<std::string, int>{{"a", 10}, {"b", 2}, {"c", 30}}));
  std::unordered_map<std::string, int> fresh{{"a", 1}};
  LmCollectHelper::AddRangeNewOnly(fresh, extra);
  // The existing a keeps its 1, where the override above replaced it with 10.
  EXPECT_EQ(fresh, (std::unordered_map<std::string, int>{{"a", 1}, {"c", 30}}));
  std::map<std::string, int> strict{{"c", 3}};
  EXPECT_THROW(LmCollectHelper::AddRange(strict, extra), std::invalid_argument);
  // The source is an ordered map, so a goes in before c is found to be a duplicate and throws. The
  // merge is not rolled back, and c keeps its old 3.
  EXPECT_EQ(strict, (std::map<std::string, int>{{"a", 10}, {"c", 3}})) << "entries before stay";

  EXPECT_TRUE(LmCollectHelper::ContainsKeys(over, std::vector<std::string>{"x", "y", "c"}))
      << "any key, the last one here";
  EXPECT_FALSE(LmCollectHelper::ContainsKeys(over, std::vector<std::string>{"x", "y"}));
  // An empty list of keys gives false, as no key in it is present.
  EXPECT_FALSE(LmCollectHelper::ContainsKeys(over, std::vector<std::string>{}));

  std::vector<int> seen;
  LmCollectHelper::ForEachOrBreak(std::vector<int>{1, 2, 3, 4}, [&](int v) {
    seen.push_back(v);
    // Returning true stops the loop. The 2 is recorded before that, so the element that stops it
    // has still been visited.
    return v == 2;
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  LmCollectHelper::ForEach(std::vector<int>{5}, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen.back(), 5);
}

TEST(LmMultiKeyDictionaryTest, IndexingANewKeyAddsAnEmptyInnerDictionary) {
  tovu::LmMultiKeyDictionary<std::string, int, float> d;
  EXPECT_FALSE(d.ContainsKey("level", 1));
  EXPECT_EQ(d.Count(), 0u) << "asking adds nothing";
  // Indexing inserts the outer key even when it is just read. Use ContainsKey to ask without
  // changing the dictionary.
  EXPECT_TRUE(d["level"].empty());
  // Count is the number of outer keys, not of stored values, so it is 1 while the inner dictionary
  // is still empty.
  EXPECT_EQ(d.Count(), 1u);
  d["level"][1] = 0.5f;
  EXPECT_TRUE(d.ContainsKey("level", 1));
  EXPECT_FALSE(d.ContainsKey("level", 2));
}

TEST(LmSerializedDictionaryTest, LoadsPairsUpToTheShorterListAndWritesBothLists) {
  ScoreDictionary d;
  std::string error;
  ASSERT_TRUE(d.FromJson(R"({"keyData":["a","b","c"],"valueData":[1,2]})", error)) << error;
  // Three keys meet two values, so c has no partner and is dropped without an error.
  EXPECT_EQ(d.dictionary, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  ASSERT_TRUE(d.FromJson(R"({"keyData":["a","b","a"],"valueData":[1,2,3]})", error));
  EXPECT_EQ(d.dictionary, (std::map<std::string, int>{{"a", 3}, {"b", 2}})) << "later wins";
  // The keys come out in the order of the map, and the repeated a is written once with its last
  // value, 3.
  EXPECT_EQ(d.ToJson(), R"({"keyData":["a","b"],"valueData":[3,2]})");

  // Covers empty text, a wrong outer type, a list given as an object, a fractional value, a key of
  // the wrong type, a number too large for int and text that breaks off.
  const char* bad[] = {"",
                       "[]",
                       "{\"keyData\":{}}",
                       R"({"keyData":["a"],"valueData":[1.5]})",
                       R"({"keyData":[1],"valueData":[1]})",
                       R"({"keyData":["a"],"valueData":[99999999999]})",
                       "{\"keyData\":[\"a\""};
  for (const char* text : bad) {
    EXPECT_FALSE(d.FromJson(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    // The two entries come from the last good load, so a failed one must not clear or partly fill
    // the dictionary.
    EXPECT_EQ(d.dictionary.size(), 2u) << "kept as it was: " << text;
  }
}
