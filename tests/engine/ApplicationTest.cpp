#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.hpp"
#include "engine/Component.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    // The flag is read when a link is opened, not when the opener is set, so a test may change the
    // answer after SetUp.
    Application::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return openerSucceeds;
    });
  }
  TestWorld world;
  std::vector<std::string> opened;
  bool openerSucceeds = true;
};

TEST_F(ApplicationTest, OnlyHttpAndHttpsLinksReachTheOpener) {
  // These cover other schemes in either letter case, a missing double slash, an empty host, no
  // scheme at all, a space or line break inside, and a scheme that merely begins with http.
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "JavaScript:alert(1)",
      "ftp://example.com",
      "mailto:a@example.com",
      "http:example.com",
      "https://",
      "https:///path",
      "example.com",
      "https://exa mple.com",
      "https://example.com\n--flag",
      "httpx://example.com",
  };
  for (const char* url : refused) {
    // Cleared for each address, or the message for an earlier one would satisfy the check.
    world.LogCapture().Clear();
    EXPECT_FALSE(Application::OpenUrl(url)) << url;
    EXPECT_TRUE(
        world.LogCapture().ContainsAt(LogLevel::Error, "only http and https addresses are opened"))
        << url;
  }
  world.LogCapture().Clear();
  EXPECT_FALSE(Application::OpenUrl(""));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "refused to open an empty link"));
  EXPECT_TRUE(opened.empty());

  EXPECT_TRUE(Application::OpenUrl("https://www.instagram.com/tovu"));
  // The scheme is matched whatever its letter case, and the opener gets the address as it was
  // written, capitals included.
  EXPECT_TRUE(Application::OpenUrl("HTTP://example.com/a?b=c#d"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://www.instagram.com/tovu",
                                              "HTTP://example.com/a?b=c#d"}));
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Info, "opening link https://www.instagram.com/tovu"));
}

// The browser gets the whole link; the log only what UrlForLog keeps of it.
TEST_F(ApplicationTest, AnOpenedLinkIsLoggedWithoutItsPasswordQueryOrFragment) {
  const std::string link = "https://admin:p4ss@example.com/c?api_key=K#t0ken";
  EXPECT_TRUE(Application::OpenUrl(link));
  EXPECT_EQ(opened, (std::vector<std::string>{link}));
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Info, "opening link https://***@example.com/c"));
  openerSucceeds = false;
  EXPECT_FALSE(Application::OpenUrl(link));
  for (const auto& line : world.LogCapture().Texts(LogLevel::Info))
    EXPECT_EQ(line.find("p4ss"), std::string::npos) << line;
  for (const auto& line : world.LogCapture().Texts(LogLevel::Error))
    EXPECT_EQ(line.find("api_key"), std::string::npos) << line;
}

TEST_F(ApplicationTest, ARefusedLinkIsLoggedOnOneLine) {
  // A line break copied from the address into the log would make its second half look like an
  // entry of its own.
  Application::OpenUrl("file:///x\nsecond line");
  auto errors = world.LogCapture().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].find('\n'), std::string::npos);
}

TEST_F(ApplicationTest, AnOpenerFailureIsAnError) {
  openerSucceeds = false;
  EXPECT_FALSE(Application::OpenUrl("https://example.com"));
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Error, "https://example.com could not be opened"));
}

TEST_F(ApplicationTest, TheDefaultOpenerOpensNothingInAHeadlessRun) {
  // Setting a null opener brings the default one back. In a headless run it reports success and
  // logs a warning, so callers do not take the skipped link for a failure.
  Application::SetUrlOpener(nullptr);
  EXPECT_TRUE(Application::OpenUrl("https://example.com"));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Warning, "headless run, link not opened"));
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

TEST(ApplicationPlatform, EveryPlatformCanBeSetAndIsForgottenWhenTheEngineEnds) {
  {
    TestWorld world;
    EXPECT_EQ(Application::Platform(), Application::DefaultPlatform());
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_FALSE(Application::IsMobilePlatform());
    for (auto p : AllRuntimePlatforms()) {
      Application::SetPlatform(p);
      EXPECT_EQ(Application::Platform(), p);
      // Name and parser have to be inverse to each other, so each platform in the list needs a
      // name that parses back to it.
      EXPECT_EQ(ParseRuntimePlatform(RuntimePlatformName(p)), p) << RuntimePlatformName(p);
    }
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(Application::IsMobilePlatform());
    Application::SetPlatform(RuntimePlatform::LinuxEditor);
    EXPECT_TRUE(Application::IsEditor());
    Application::SetVersion("1.2.9");
    EXPECT_EQ(Application::Version(), "1.2.9");
  }
  // The world has ended here, and the overrides set inside the block went with it.
  EXPECT_EQ(Application::Platform(), Application::DefaultPlatform());
  EXPECT_EQ(Application::Version(), VARDO_VERSION);
  EXPECT_EQ(ParseRuntimePlatform("android"), RuntimePlatform::Android);
  // An unknown name gives no value at all, not some default platform.
  EXPECT_EQ(ParseRuntimePlatform("Amiga"), std::nullopt);
}

TEST(ApplicationBuild, VersionAndDebugFlagComeFromTheBuild) {
  EXPECT_EQ(Application::Version(), VARDO_VERSION);
  EXPECT_EQ(Application::IsDebugBuild(), VARDO_DEBUG_BUILD != 0);
}

// Counts the notices a component receives. The pause flag is ignored, so a pause and the resume
// after it count as two.
struct QuitListener : Component {
  int quits = 0;
  int pauses = 0;
  void OnApplicationQuit() override { ++quits; }
  void OnApplicationPause(bool) override { ++pauses; }
};

TEST_F(ApplicationTest, QuitTellsEveryComponentOnceAndStopsTheLoop) {
  auto& listener = *CreateObject("listener").AddComponent<QuitListener>();
  EXPECT_TRUE(Application::IsPlaying());
  Application::Quit();
  Application::Quit();
  EXPECT_EQ(listener.quits, 1);
  EXPECT_TRUE(world.Engine().QuitRequested());
  // Once quitting was requested, further steps run no frame, so the count stays the same after
  // three of them.
  auto frames = Time::FrameCount();
  world.Step(3);
  EXPECT_EQ(Time::FrameCount(), frames);
}

TEST_F(ApplicationTest, FocusFollowsThePauseNotices) {
  auto& listener = *CreateObject("listener").AddComponent<QuitListener>();
  EXPECT_TRUE(Application::IsFocused());
  world.Engine().NotifyPause(true);
  EXPECT_FALSE(Application::IsFocused());
  world.Engine().NotifyPause(false);
  EXPECT_TRUE(Application::IsFocused());
  EXPECT_EQ(listener.pauses, 2);
}

TEST_F(ApplicationTest, FoldersAndFrameRate) {
  EXPECT_EQ(Application::PersistentDataPath(), DataFolder::Get());
  EXPECT_EQ(Application::DataPath().filename(), "assets");
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  // Zero reads back as -1, the same value that stands before a rate is set.
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::TargetFrameRate(), -1);
}

}  // namespace
