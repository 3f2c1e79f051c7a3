/*
 * Steps a small world by whole frames and checks what diagnostic components display or do at known
 * moments. The fixture opens an empty scene before a test, and its helper attaches a frame-rate
 * component with its label, whose text the tests read back after stepping. The two logger tests do
 * without the fixture and check the time-span text and the log line written around a resource
 * load.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Time.hpp"
#include "engine/ui/Text.hpp"
#include "support/TestWorld.hpp"
#include "util/TovuDestroyOnStart.hpp"
#include "util/TovuDisableOnStart.hpp"
#include "util/TovuFps.hpp"
#include "util/TovuResourcesPerformanceLogger.hpp"

using testing_support::TestWorld;
using tovu::TovuFps;

namespace {

class TovuDiagnosticsTest : public ::testing::Test {
 protected:
  void SetUp() override { world.OpenEmptyScene(); }

  // Sets refresh and label before the first step, so the component's first frame already sees
  // both. The scene object holds the component; the returned reference is good while that object
  // lives.
  TovuFps& Fps(float refresh) {
    auto& object = engine::CreateObject("Fps");
    auto* fps = object.AddComponent<TovuFps>();
    fps->refresh = refresh;
    fps->label = object.AddComponent<engine::ui::Text>("", 20);
    return *fps;
  }

  TestWorld world{1.0 / 50.0};
};

TEST_F(TovuDiagnosticsTest, TheReadoutShowsZerosInTheFirstWindowThenTheWindowsFigures) {
  TovuFps& fps = Fps(1);
  // Ten steps of 1/50 s make 0.2 s, still inside the first 1 s window. The 1.2 s that follow bring
  // the total to 1.4 s, past one window's end, and the last 1.0 s brings 2.4 s, past the second.
  world.Step(10);
  EXPECT_EQ(fps.label->text, "AVG:0; MIN:0; MAX:0");
  world.StepSeconds(1.2);
  const std::string rate = std::to_string(static_cast<int>(1.0f / engine::Time::SmoothDeltaTime()));
  EXPECT_EQ(fps.AvgFramerate(), std::stof(rate));
  // The first window's minimum starts from the (empty) window before it.
  EXPECT_EQ(fps.label->text, "AVG:" + rate + "; MIN:0; MAX:" + rate);
  world.StepSeconds(1.0);
  EXPECT_EQ(fps.label->text, "AVG:" + rate + "; MIN:" + rate + "; MAX:" + rate);
}

TEST_F(TovuDiagnosticsTest, WithRefreshZeroEveryFrameShowsThePreviousFrame) {
  TovuFps& fps = Fps(0);
  world.Step(1);
  EXPECT_EQ(fps.label->text, "AVG:0; MIN:0; MAX:0") << "no frame before the first";
  world.Step(1);
  const int rate = static_cast<int>(1.0f / engine::Time::SmoothDeltaTime());
  EXPECT_EQ(fps.AvgFramerate(), static_cast<float>(rate));
  EXPECT_EQ(fps.MaxFramerateLast(), static_cast<float>(rate));
  // The minimum was seeded with the window before's maximum (0), so it stays there once.
  EXPECT_EQ(fps.MinFramerateLast(), 0.0f);
  // This window's minimum is seeded with the last maximum, now the real rate instead of 0, so it
  // can reach that rate.
  world.Step(1);
  EXPECT_EQ(fps.MinFramerateLast(), static_cast<float>(rate));
}

TEST_F(TovuDiagnosticsTest, DisableOnStartActsOnceAndDestroyOnStartOnEveryEnable) {
  auto& hidden = engine::CreateObject("Hidden");
  hidden.AddComponent<tovu::TovuDisableOnStart>();
  world.Step();
  EXPECT_FALSE(hidden.ActiveSelf());
  hidden.SetActive(true);
  world.Step(2);
  EXPECT_TRUE(hidden.ActiveSelf()) << "its first frame only";

  auto& gone = engine::CreateObject("Gone");
  // The component joins an inactive object, so the SetActive(true) below is the enable that leads
  // to its removal.
  gone.SetActive(false);
  gone.AddComponent<tovu::TovuDestroyOnStart>();
  world.Step();
  ASSERT_NE(engine::Engine::Get().FindObject("Hidden"), nullptr);
  gone.SetActive(true);
  world.Step();
  EXPECT_EQ(engine::Engine::Get().FindObject("Gone"), nullptr);
}

}  // namespace

namespace {

TEST(TovuResourcesPerformanceLoggerTest, TimesAreWrittenInTheConstantTimeSpanForm) {
  using std::chrono::nanoseconds;
  using tovu::TovuResourcesPerformanceLogger;
  struct Case {
    long long ns;
    const char* text;
  };
  // A tick is 100 ns: 1,234,500 ns are 12,345 ticks, printed as seven fraction digits. 90,061 s
  // are one day plus 1:01:01, and the extra 100 ns give the final 1. 99 ns stay below one tick and
  // are dropped.
  for (const Case c : {Case{0, "00:00:00"}, Case{1'234'500, "00:00:00.0012345"},
                       Case{3'723'000'000'000, "01:02:03"},
                       Case{90'061'000'000'100, "1.01:01:01.0000001"}, Case{99, "00:00:00"}})
    EXPECT_EQ(TovuResourcesPerformanceLogger::FormatTimeSpan(nanoseconds(c.ns)), c.text) << c.ns;
}

TEST(TovuResourcesPerformanceLoggerTest, OnceInstalledEveryLoadIsTimedAndItsResultKept) {
  TestWorld world;
  auto asset = std::make_shared<int>(7);
  engine::Resources::Put("TimedAsset", asset);
  tovu::TovuResourcesPerformanceLogger::Install();
  int* loaded = engine::Resources::Load<int>("TimedAsset");
  tovu::TovuResourcesPerformanceLogger::Uninstall();
  engine::Resources::Load<int>("TimedAsset");
  EXPECT_EQ(loaded, asset.get());
  int lines = 0;
  // Matches a prefix that stops at whole seconds, since the fraction differs from run to run. One
  // match out of two loads shows that the load after Uninstall is not logged.
  for (const auto& line : world.LogCapture().Lines())
    if (line.text.rfind("Load(TimedAsset, int) Time: 00:00:00", 0) == 0) ++lines;
  EXPECT_EQ(lines, 1);
  engine::Resources::Put("TimedAsset", nullptr);
}

}  // namespace
