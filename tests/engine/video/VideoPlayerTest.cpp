/*
 * Drives a video player frame by frame through preparing, playing, pausing, looping and stopping,
 * and checks its clock, picture and events. The fixture gives it a half-second synthetic clip and
 * records events in the order they fire, so tests can compare whole sequences. Preparing takes one
 * step and starting takes another that adds no time; after that each step adds 1/60 s. This is why
 * step counts are written as 2 + n after a cold Play().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    player = CreateObject("Splash").AddComponent<VideoPlayer>();
    auto clip = std::make_shared<VideoClip>();
    clip->name = "intro";
    clip->length = 0.5;
    clip->frameRate = 30;
    // Red carries the playback time, so a sampled pixel tells which moment is being shown.
    clip->picture = [](double t, float u, float) { return Color(static_cast<float>(t), u, 0); };
    player->SetClip(clip);
    player->prepareCompleted += [this](VideoPlayer&) { events.push_back("prepared"); };
    player->started += [this](VideoPlayer&) { events.push_back("started"); };
    player->loopPointReached += [this](VideoPlayer&) { events.push_back("end"); };
  }
  // The time scale is global, so a test that sets it to 0 would otherwise freeze game time for the
  // tests after it.
  void TearDown() override { Time::SetTimeScale(1); }

  TestWorld world;
  VideoPlayer* player = nullptr;
  std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, PrepareThenPlayToTheEnd) {
  player->Prepare();
  EXPECT_FALSE(player->IsPrepared());
  world.Step();
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_EQ(events, std::vector<std::string>{"prepared"});

  player->Play();
  EXPECT_TRUE(player->IsPlaying());
  world.Step();
  EXPECT_EQ(events.back(), "started");
  EXPECT_EQ(player->Time(), 0);
  world.Step(15);
  EXPECT_NEAR(player->Time(), 0.25, 1e-6);
  // 0.25 s x 30 frames a second is 7.5, rounded down to 7. The pixel below still follows the exact
  // time: frame 7 alone would give 7 / 30 = 0.233.
  EXPECT_EQ(player->Frame(), 7);
  EXPECT_NEAR(player->SamplePixel(0.5f, 0.5f).r, 0.25f, 1e-4);
  world.Step(15);
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started", "end"}));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_DOUBLE_EQ(player->Time(), 0.5);  // the last frame stays
  // Half a second holds 15 frames, numbered 0 to 14, so the index stops at the last one although
  // 0.5 x 30 is 15.
  EXPECT_EQ(player->Frame(), 14);
  world.Step(10);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(VideoPlayerTest, PlayBeforePreparedPreparesAndStarts) {
  player->Play();
  // The request to play is remembered but does not count as playing until the clip is prepared,
  // one step later.
  EXPECT_FALSE(player->IsPlaying());
  world.Step();
  EXPECT_TRUE(player->IsPrepared());
  EXPECT_TRUE(player->IsPlaying());
  world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started"}));
}

TEST_F(VideoPlayerTest, RealTimeByDefaultGameTimeWhenAsked) {
  player->Play();
  world.Step(2);
  Time::SetTimeScale(0);
  world.Step(6);
  EXPECT_NEAR(player->Time(), 0.1, 1e-6);  // the game is paused, the video is not

  // With the time scale still 0, the same six steps that added 0.1 s before must now add nothing.
  player->SetTimeUpdate(VideoTimeUpdate::GameTime);
  world.Step(6);
  EXPECT_NEAR(player->Time(), 0.1, 1e-6);
}

TEST_F(VideoPlayerTest, PauseHoldsLoopingRepeatsAndStopUnprepares) {
  player->SetLooping(true);
  player->Play();
  world.Step(2 + 12);
  player->Pause();
  EXPECT_TRUE(player->IsPaused());
  world.Step(10);
  EXPECT_NEAR(player->Time(), 0.2, 1e-6);
  player->Play();
  world.Step(1 + 36);  // one frame to start again, then 0.6 s
  EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1);
  EXPECT_TRUE(player->IsPlaying());
  // 0.2 s held over the pause plus 0.6 s is 0.8 s; one wrap of the 0.5 s clip leaves 0.3 s and
  // fires one end event.
  EXPECT_NEAR(player->Time(), 0.3, 1e-6);

  player->Stop();
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_EQ(player->Time(), 0);
  EXPECT_EQ(player->SamplePixel(0.5f, 0.5f), Color::Black());
}

TEST_F(VideoPlayerTest, PausingFromTheEndHandlerKeepsTheLastFrame) {
  // What a splash screen does: pause at the clip's end and show something else.
  player->loopPointReached += [](VideoPlayer& p) { p.Pause(); };
  player->SetLooping(true);
  player->Play();
  world.Step(2 + 30);
  EXPECT_FALSE(player->IsPlaying());
  world.Step(10);
  EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1);
}

TEST_F(VideoPlayerTest, NoClipIsAnErrorAndNeverPrepares) {
  player->SetClip(nullptr);
  player->Prepare();
  // One step is enough when there is a clip, so five leave ample room for a late preparation to
  // show.
  world.Step(5);
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error,
                                            "VideoPlayer on \"Splash\": no clip to prepare"));
  EXPECT_TRUE(events.empty());
}

}  // namespace
