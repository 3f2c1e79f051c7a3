#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "engine/anim/Tween.hpp"
#include "engine/anim/TweenSystem.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

// 60 frames a second: one frame is 1/60 s of game and real time.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { world.OpenEmptyScene(); }
  void TearDown() override { Time::SetTimeScale(1); }

  Tween Make(float from, float to, float seconds) {
    return Tween::Float(from, to, seconds, [this](float v) {
      value = v;
      ++updates;
    });
  }

  TestWorld world;
  float value = -1;
  int updates = 0;
  std::vector<std::string> events;
};

TEST_F(TweenTest, RunsFromStartToEndThenDies) {
  Tween t = Make(0, 10, 1).OnPlay([&] { events.push_back("play"); }).OnComplete([&] {
    events.push_back("done");
  });
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_TRUE(events.empty());  // plays from the next tween step
  world.Step(30);
  EXPECT_NEAR(value, 5, 1e-3);
  EXPECT_EQ(events, std::vector<std::string>{"play"});
  world.Step(30);
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(events, (std::vector<std::string>{"play", "done"}));
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(world.Engine().GetSystem<TweenSystem>()->ActiveCount(), 0);
}

TEST_F(TweenTest, RestartMidwayJumpsBackToTheStartValue) {
  int plays = 0;
  Tween t = Make(2, 12, 1).OnPlay([&] { ++plays; });
  world.Step(30);
  ASSERT_NEAR(value, 7, 1e-3);
  t.Restart();
  EXPECT_FLOAT_EQ(value, 2);  // at once, not at the next step
  EXPECT_EQ(plays, 1);        // it never stopped playing
  world.Step(15);
  EXPECT_NEAR(value, 4.5f, 1e-3);
  world.Step(45);
  EXPECT_FLOAT_EQ(value, 12);
}

TEST_F(TweenTest, PausedGameStopsGameTimeTweensButNotRealTimeOnes) {
  float game = 0, real = 0;
  Tween g = Tween::Float(0, 1, 1, [&](float v) { game = v; });
  Tween r = Tween::Float(0, 1, 1, [&](float v) { real = v; }).SetUpdate(true);
  world.Step(12);
  Time::SetTimeScale(0);
  world.Step(24);
  EXPECT_NEAR(game, 0.2f, 1e-3);
  EXPECT_NEAR(real, 0.6f, 1e-3);
  Time::SetTimeScale(1);
  world.Step(24);
  EXPECT_NEAR(game, 0.6f, 1e-3);
  EXPECT_FLOAT_EQ(real, 1.0f);
  EXPECT_FALSE(r.IsActive());
  EXPECT_TRUE(g.IsPlaying());
}

TEST_F(TweenTest, KeptAfterCompletionCanBeRestartedAndPlayResumesPause) {
  int plays = 0, completes = 0;
  Tween t =
      Make(1, 0, 0.5f).SetAutoKill(false).OnPlay([&] { ++plays; }).OnComplete([&] { ++completes; });
  world.Step(40);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_EQ(completes, 1);
  t.Play();  // nothing to resume at the end
  EXPECT_EQ(plays, 1);

  t.Restart();
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_EQ(plays, 2);  // playing again from a stop
  world.Step(6);
  t.Pause();
  float held = value;
  world.Step(30);
  EXPECT_FLOAT_EQ(value, held);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  EXPECT_EQ(plays, 3);
  world.Step(30);
  EXPECT_EQ(completes, 2);
  EXPECT_FLOAT_EQ(value, 0);
}

TEST_F(TweenTest, PausedBeforeItsFirstStepNeverPlays) {
  int plays = 0;
  Tween t = Make(0, 1, 1).OnPlay([&] { ++plays; });
  t.Pause();
  world.Step(10);
  EXPECT_EQ(plays, 0);
  EXPECT_EQ(updates, 0);
  t.Restart();
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, KillWithoutCompletingStopsEverything) {
  bool completed = false, killed = false;
  Tween t = Make(0, 1, 1).OnComplete([&] { completed = true; }).OnKill([&] { killed = true; });
  world.Step(20);
  float at = value;
  t.Kill();
  int before = updates;
  world.Step(60);
  EXPECT_EQ(updates, before);
  EXPECT_FLOAT_EQ(value, at);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(killed);
  EXPECT_FALSE(t.IsActive());
  t.Restart();  // a dead tween stays dead
  EXPECT_FLOAT_EQ(value, at);

  Tween u = Make(0, 3, 1).OnComplete([&] { completed = true; });
  u.Kill(true);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(value, 3);
}

TEST_F(TweenTest, CallbacksMayRestartOrKillTheirOwnTween) {
  // Restarted from its own completion: loops three times, then kills itself.
  int completes = 0;
  Tween loop;
  loop = Make(0, 1, 0.1f).OnComplete([&] {
    if (++completes < 3)
      loop.Restart();
    else
      loop.Kill();
  });
  world.Step(60);
  EXPECT_EQ(completes, 3);
  EXPECT_FALSE(loop.IsActive());

  // Killed from its own update: no further update, no completion.
  int seen = 0;
  bool done = false;
  Tween self;
  self = Tween::Float(0, 1, 1, [&](float) {
           if (++seen == 2) self.Kill();
         }).OnComplete([&] { done = true; });
  world.Step(30);
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(done);

  // A callback that kills every tween and makes a new one while the step runs.
  float fresh = -1;
  Tween a = Make(0, 1, 1);
  Tween b = Tween::Float(0, 1, 1, [&](float) {
    world.Engine().GetSystem<TweenSystem>()->KillAll();
    Tween::Float(5, 6, 1, [&](float v) { fresh = v; });
  });
  world.Step(2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_GE(fresh, 5.0f);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsObject) {
  auto& o = CreateObject("Panel");
  Tween t = Make(0, 1, 1).SetLink(o);
  world.Step(5);
  int before = updates;
  Destroy(o);
  world.Step(5);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(updates, before + 1);  // the frame of the destroy still stepped it
}

TEST_F(TweenTest, ZeroDurationEndsOnFirstStepAndEasesHitTheirEnds) {
  Make(4, 9, 0);
  world.Step();
  EXPECT_FLOAT_EQ(value, 9);

  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                 Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
                 Ease::OutBack, Ease::OutBounce}) {
    EXPECT_FLOAT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-6) << static_cast<int>(e);
  }
  EXPECT_LT(EaseValue(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(EaseValue(Ease::OutQuad, 0.5f), 0.5f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);

  Tween eased = Make(0, 1, 1).SetEase(Ease::InQuad);
  world.Step(30);
  EXPECT_NEAR(value, 0.25f, 1e-3);
  EXPECT_NEAR(eased.Value(), 0.25f, 1e-3);
}

TEST(TweenWithoutSystemTest, IsDeadAndSaysSo) {
  engine::Log::Capture capture;
  Tween t = Tween::Float(0, 1, 1, [](float) {});
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "no tween system"));
  Tween none;
  none.Restart();
  none.Kill();
  EXPECT_FALSE(none.IsPlaying());
}

}  // namespace
