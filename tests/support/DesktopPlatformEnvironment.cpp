// Every test runs on the desktop platform, as the game does: the environment installs it before
// the first test.
#include <gtest/gtest.h>

#include "engine/platform/CurrentPlatform.hpp"
#include "platform/desktop/DesktopPlatform.hpp"

namespace {

class DesktopPlatformEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { engine::platform::Use(desktop::MakePlatform()); }
  void TearDown() override { engine::platform::Use({}); }
};

// gtest_main runs the tests; an environment registered before it starts is set up first.
[[maybe_unused]] ::testing::Environment* const kDesktopPlatform =
    ::testing::AddGlobalTestEnvironment(new DesktopPlatformEnvironment);

}  // namespace
