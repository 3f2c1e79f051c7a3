#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/JsonFields.hpp"
#include "engine/anim/AnimationCurve.hpp"

using namespace engine;

namespace {

// Three segments with known shapes: flat ends (0 -> 2), a straight line (2 -> 0, the tangents
// equal the slope), and a bump made only by the left key's out-tangent (0 -> 0, slope 2).
AnimationCurve KnownCurve() {
  return AnimationCurve{{0, 0, 0, 0}, {1, 2, 0, -1}, {3, 0, -1, 2}, {4, 0, 0, 0}};
}

struct Case {
  float t;
  float expected;
};

TEST(AnimationCurveTest, KnownKeysGiveKnownValues) {
  AnimationCurve c = KnownCurve();
  const Case cases[] = {
      {-5.0f, 0.0f},                    // before the first key: held
      {0.0f, 0.0f},  {0.25f, 0.3125f},  // 2 x h01(0.25)
      {0.5f, 1.0f},                     // halfway between flat keys
      {1.0f, 2.0f},  {2.0f, 1.0f},      // on the straight segment
      {2.5f, 0.5f},  {3.5f, 0.25f},     // 2 x h10(0.5) x 1
      {4.0f, 0.0f},  {100.0f, 0.0f},    // after the last key: held
  };
  for (const auto& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "t=" << k.t;
  EXPECT_FLOAT_EQ(c.LastKeyTime(), 4.0f);
  EXPECT_FLOAT_EQ(c.FirstKeyTime(), 0.0f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndSameTimeReplaces) {
  AnimationCurve c;
  EXPECT_EQ(c.Evaluate(3), 0.0f);  // no keys
  EXPECT_EQ(c.LastKeyTime(), 0.0f);
  c.AddKey(2, 5);
  c.AddKey(0, 1);
  EXPECT_EQ(c.AddKey(1, 3), 1);
  c.AddKey(2, 7);  // replaces
  ASSERT_EQ(c.Length(), 3);
  EXPECT_EQ(c[0].time, 0);
  EXPECT_EQ(c[2].value, 7);
  EXPECT_FLOAT_EQ(c.LastKeyTime(), 2.0f);
  c.RemoveKey(2);
  EXPECT_FLOAT_EQ(c.LastKeyTime(), 1.0f);
  EXPECT_THROW(c.RemoveKey(5), std::out_of_range);
}

TEST(AnimationCurveTest, OneKeyIsConstantAndInfiniteTangentSteps) {
  AnimationCurve one{{1, 4, 0, 0}};
  EXPECT_EQ(one.Evaluate(-1), 4);
  EXPECT_EQ(one.Evaluate(9), 4);

  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step{{0, 1, 0, inf}, {1, 3, 0, 0}};
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1.0f), 3);
}

TEST(AnimationCurveTest, Helpers) {
  auto lin = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_NEAR(lin.Evaluate(0.5f), 1.0f, 1e-6f);
  EXPECT_NEAR(lin.Evaluate(1.5f), 3.0f, 1e-6f);

  auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // slow arrival

  auto flat = AnimationCurve::Constant(0, 3, 2);
  EXPECT_EQ(flat.Evaluate(1.7f), 2);
  EXPECT_FLOAT_EQ(flat.LastKeyTime(), 3.0f);

  AnimationCurve through{{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}};
  through.SmoothTangents();
  EXPECT_FLOAT_EQ(through[1].inTangent, 0.0f);  // the peak stays flat
  EXPECT_FLOAT_EQ(through[0].outTangent, 1.0f);
}

TEST(AnimationCurveTest, ReadsFromJsonAndNamesBadFields) {
  auto j = nlohmann::json::parse(
      R"({"keys":[{"time":1,"value":2},{"time":0,"value":0,"outTangent":1}]})");
  AnimationCurve c;
  json::Read(j, c);
  ASSERT_EQ(c.Length(), 2);
  EXPECT_EQ(c[0].outTangent, 1);  // sorted by time
  EXPECT_FLOAT_EQ(c.LastKeyTime(), 1.0f);

  auto bare = nlohmann::json::parse(R"([{"time":0,"value":3}])");
  json::Read(bare, c);
  EXPECT_EQ(c.Evaluate(5), 3);

  auto bad = nlohmann::json::parse(R"({"keys":[{"time":0,"value":"high"}]})");
  try {
    json::Read(bad, c);
    FAIL() << "a string value was taken";
  } catch (const json::FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("keys[0].value"), std::string::npos) << e.what();
  }
}

}  // namespace
