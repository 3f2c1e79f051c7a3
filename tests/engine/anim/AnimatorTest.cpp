#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorMotion.hpp"
#include "support/AllocationCount.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    fighter = &CreateObject("Fighter");
    animator = fighter->AddComponent<Animator>();
  }
  void TearDown() override { Time::SetTimeScale(1); }
  // Records what the motion hook sees, and whether the trigger was still set at that moment.
  void Record() {
    animator->SetMotion([this](const std::string& name, const AnimatorParameter& v) {
      seen.emplace_back(name, v.On());
      if (v.type == AnimatorParameterType::Trigger) stillSet = animator->GetTrigger(name);
    });
  }

  TestWorld world;
  SceneObject* fighter = nullptr;
  Animator* animator = nullptr;
  std::vector<std::pair<std::string, bool>> seen;
  bool stillSet = false;
};

TEST_F(AnimatorTest, ParametersReadBackAndWrongTypesAreRefused) {
  animator->SetBool("Run", true);
  animator->SetFloat("Speed", 2.5f);
  animator->SetInteger("Stage", 3);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("Stage"), 3);
  EXPECT_FALSE(animator->GetBool("Dead"));  // never set
  EXPECT_FALSE(animator->HasParameter("Dead"));

  animator->SetFloat("Run", 1);  // "Run" is a bool
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Error, "parameter \"Run\" is a bool, not a float"));
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Run"), 0);
}

TEST_F(AnimatorTest, TriggerIsConsumedAfterTheMotionHookSawIt) {
  Record();
  std::vector<std::string> raised;
  animator->parameterChanged +=
      [&](const std::string& n, const AnimatorParameter&) { raised.push_back(n); };
  animator->SetTrigger("Jump");
  animator->SetTrigger("Jump");  // twice before a step is one jump
  animator->SetBool("Run", true);
  animator->SetBool("Run", true);  // no change, no event
  EXPECT_TRUE(animator->GetTrigger("Jump"));
  EXPECT_EQ(raised, (std::vector<std::string>{"Jump", "Jump", "Run"}));
  EXPECT_TRUE(seen.empty());  // motion comes at the animator step

  world.Step();
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Jump", true}, {"Run", true}}));
  EXPECT_TRUE(stillSet);
  EXPECT_FALSE(animator->GetTrigger("Jump"));
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_EQ(animator->TriggerCount("Jump"), 2);

  seen.clear();
  animator->SetTrigger("Hit");
  animator->ResetTrigger("Hit");  // taken back before anyone saw it
  world.Step();
  EXPECT_TRUE(seen.empty());
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsTriggersUntilEnabled) {
  Record();
  animator->SetEnabled(false);
  animator->SetTrigger("Attack");
  world.Step(3);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(animator->GetTrigger("Attack"));
  animator->SetEnabled(true);
  world.Step();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(animator->GetTrigger("Attack"));
}

TEST_F(AnimatorTest, TriggerSetAgainByTheHookSurvivesForTheNextStep) {
  int jumps = 0;
  animator->SetMotion([&](const std::string& name, const AnimatorParameter&) {
    if (name == "Jump" && ++jumps == 1) animator->SetTrigger("Jump");
  });
  animator->SetTrigger("Jump");
  world.Step();
  EXPECT_TRUE(animator->GetTrigger("Jump"));
  world.Step();
  EXPECT_EQ(jumps, 2);
  EXPECT_FALSE(animator->GetTrigger("Jump"));
}

// A hero that first gets hit mid-level: its first trigger, the change and the motion it starts
// find room made when the animator and its motion were set up.
TEST_F(AnimatorTest, FirstTriggerMidGameAllocatesNothing) {
  auto* motion = fighter->AddComponent<AnimatorMotion>();
  motion->MapDefaults();
  world.Step();
  testing_support::CountedAllocations counted;
  animator->SetTrigger("Hit");
  animator->SetBool("Run", true);
  animator->Step(0.02f);
  EXPECT_EQ(counted.Count(), 0u);
  EXPECT_TRUE(motion->Moving());
  EXPECT_EQ(animator->TriggerCount("Hit"), 1);
}

// Listeners may make parameters of their own; the name each of them is handed stays good.
TEST_F(AnimatorTest, ParametersMadeByAListenerLeaveTheChangedNameIntact) {
  std::vector<std::string> heard;
  animator->parameterChanged.Add([&](const std::string& name, const AnimatorParameter&) {
    if (name == "Jump")
      for (int i = 0; i < 40; ++i) animator->SetInteger("Made" + std::to_string(i), 1);
    heard.push_back(name);
  });
  animator->SetTrigger("Jump");
  animator->SetTrigger("Jump");
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[40], "Jump");
  EXPECT_EQ(heard.back(), "Jump");
  EXPECT_EQ(animator->TriggerCount("Jump"), 2);
  EXPECT_EQ(animator->GetInteger("Made39"), 1);
}

TEST_F(AnimatorTest, MotionHopsOnATriggerAndReturnsToRest) {
  auto* motion = fighter->AddComponent<AnimatorMotion>();
  motion->Map("Jump", MotionKind::Hop, 2.0f, 0.5f);
  fighter->GetTransform().SetLocalPosition({1, 0, 3});
  animator->SetTrigger("Jump");
  float top = 0;
  for (int i = 0; i < 40; ++i) {
    world.Step();
    top = std::max(top, fighter->GetTransform().LocalPosition().y);
  }
  EXPECT_NEAR(top, 2.0f, 0.05f);
  EXPECT_FALSE(motion->Moving());
  EXPECT_EQ(fighter->GetTransform().LocalPosition(), Vec3(1, 0, 3));
}

TEST_F(AnimatorTest, HeldPoseStaysWhileOnAndEasesBack) {
  auto* motion = fighter->AddComponent<AnimatorMotion>();
  motion->MapDefaults();  // "Dead" tips the fighter over by 90 degrees
  animator->SetBool("Dead", true);
  world.Step(60);
  Quat fallen = fighter->GetTransform().LocalRotation();
  EXPECT_NEAR(Quat::Angle(fallen, Quat::Identity()), 90.0f, 0.5f);
  EXPECT_TRUE(motion->Moving());

  Time::SetTimeScale(0);  // game-time motion stands still while paused
  animator->SetBool("Dead", false);
  world.Step(60);
  EXPECT_NEAR(Quat::Angle(fighter->GetTransform().LocalRotation(), fallen), 0.0f, 0.01f);
  Time::SetTimeScale(1);
  world.Step(60);
  EXPECT_FALSE(motion->Moving());
  EXPECT_NEAR(Quat::Angle(fighter->GetTransform().LocalRotation(), Quat::Identity()), 0.0f, 0.01f);
}

TEST_F(AnimatorTest, MotionOnAChildLeavesTheMovingRootAlone) {
  auto& visual = fighter->CreateChild("Visual");
  auto* motion = fighter->AddComponent<AnimatorMotion>();
  motion->Map("Run", MotionKind::Hop, 0.5f, 0.2f);
  motion->SetTarget(visual);
  animator->SetBool("Run", true);
  for (int i = 0; i < 30; ++i) {
    fighter->GetTransform().SetPosition({0, 0, static_cast<float>(i)});  // game code moves the root
    world.Step();
  }
  EXPECT_EQ(fighter->GetTransform().Position().z, 29.0f);
  EXPECT_TRUE(motion->Moving());
  animator->SetBool("Run", false);
  world.Step(30);
  EXPECT_FALSE(motion->Moving());
  EXPECT_EQ(visual.GetTransform().LocalPosition(), Vec3());
  // A destroyed motion component leaves the animator without a hook.
  Destroy(*motion);
  world.Step();
  EXPECT_FALSE(animator->HasMotion());
}

}  // namespace
