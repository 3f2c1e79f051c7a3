/*
 * Captures what the coloured log helpers send to the engine log and compares it with the exact
 * expected text. The two tests set the verbose switch themselves, because info and warning lines
 * depend on it while errors do not. That switch is static state, so the fixture puts back the
 * value it found and later tests are not affected.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TovuLog.hpp"
#include "engine/Log.hpp"

using engine::Log;
using engine::LogLevel;
using tovu::TovuLog;

namespace {

class TovuLogTest : public ::testing::Test {
 protected:
  void SetUp() override { wasVerbose = Log::Verbose(); }
  void TearDown() override { Log::SetVerbose(wasVerbose); }
  Log::Capture capture;
  bool wasVerbose = false;
};

TEST_F(TovuLogTest, ErrorLinesAreTheColourMarkupAroundTagAndMessage) {
  struct Case {
    const char* color;  // null: the default
    const char* tag;
    const char* message;
    const char* line;
  };
  // The tag is wrapped as it stands: one that already has brackets gets a second pair, and an
  // empty tag or message still leaves its brackets and space.
  const Case cases[] = {
      {nullptr, "VSGameSettings", "VSGameSettings Not Loaded == null",
       "<color=red>[VSGameSettings] VSGameSettings Not Loaded == null</color>"},
      {"#3399ff", "[Tovu] core", "x", "<color=#3399ff>[[Tovu] core] x</color>"},
      {nullptr, "", "no tag", "<color=red>[] no tag</color>"},
      {nullptr, "t", "", "<color=red>[t] </color>"},
  };
  Log::SetVerbose(false);  // errors do not need the switch
  for (const auto& c : cases) {
    capture.Clear();
    // A null colour selects the shorter overload, which is what exercises the default red.
    if (c.color)
      TovuLog::LogError(c.color, c.tag, c.message);
    else
      TovuLog::LogError(c.tag, c.message);
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{c.line}) << c.line;
    // Texts() looks at one level, so the total shows that no copy went out at another.
    EXPECT_EQ(capture.Lines().size(), 1u);
  }
}

TEST_F(TovuLogTest, PlainAndWarningLinesOnlyWithTheDevelopmentSwitch) {
  Log::SetVerbose(false);
  TovuLog::Log("Tag", "quiet");
  TovuLog::Log("blue", "Tag", "quiet");
  TovuLog::LogWarning("Tag", "quiet");
  TovuLog::LogWarning("blue", "Tag", "quiet");
  EXPECT_TRUE(capture.Lines().empty());

  Log::SetVerbose(true);
  TovuLog::Log("Tag", "a");
  TovuLog::Log("blue", "Tag", "b");
  TovuLog::LogWarning("Tag", "c");
  TovuLog::LogWarning("#fff", "Tag", "d");
  EXPECT_EQ(
      capture.Texts(LogLevel::Info),
      (std::vector<std::string>{"<color=gray>[Tag] a</color>", "<color=blue>[Tag] b</color>"}));
  EXPECT_EQ(
      capture.Texts(LogLevel::Warning),
      (std::vector<std::string>{"<color=orange>[Tag] c</color>", "<color=#fff>[Tag] d</color>"}));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

}  // namespace
