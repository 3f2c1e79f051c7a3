#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "services/haptics/Haptics.hpp"
#include "support/EmptyPlatform.hpp"
#include "util/TovuHmac.hpp"
#include "util/TovuTime.hpp"

namespace {

// A platform that fills in none of the services: every caller gets the null stand-in, and
// nothing crashes on the empty member.
using NoServicesPlatform = testing_support::EmptyPlatformTest;

TEST_F(NoServicesPlatform, CallersGetTheNullStandIns) {
  engine::Log::Capture capture;
  EXPECT_THROW(tovu::TovuHmac::Hash("key", "data"), std::runtime_error);

  EXPECT_EQ(tovu::TovuTime::LocalZoneName(), "UTC");
  EXPECT_FALSE(tovu::TovuTime::SetLocalZone("Europe/Moscow"));
  const auto utc =
      tovu::DateTime::FromTicks(tovu::DateTime::UnixEpochTicks, tovu::DateTimeKind::Utc);
  EXPECT_EQ(utc.ToLocalTime().ticks, utc.ticks);

  engine::HttpRequest request;
  request.origin = "http://127.0.0.1:1";
  EXPECT_FALSE(engine::platform::Http().Accepts(request.origin));
  EXPECT_EQ(engine::platform::Http().Send(request).failure,
            engine::HttpResponse::Failure::NoAnswer);

  EXPECT_FALSE(engine::Application::OpenUrl("https://example.org/"));
  EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Error, "could not be opened"));

  EXPECT_EQ(engine::platform::Notifications().Show({"Vardo Siege", "", "Come back", "", ""}), 0);
  EXPECT_TRUE(capture.ContainsAt(engine::LogLevel::Info, "no notification service runs here"));

  std::string error;
  EXPECT_EQ(engine::platform::Audio().Open(
                {}, [](std::span<float>) {}, error),
            nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(services::Haptics::HasDevice());
}

}  // namespace
