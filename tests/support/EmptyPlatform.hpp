#pragma once
// A fixture whose tests run with an empty platform installed for the process (every member a
// null stand-in), and on the one installed before (the desktop's) again afterwards.
#include <gtest/gtest.h>

#include "engine/platform/CurrentPlatform.hpp"

namespace testing_support {

class EmptyPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kept_ = engine::platform::Current();
    engine::platform::Use({});
  }
  void TearDown() override { engine::platform::Use(kept_); }

 private:
  engine::Platform kept_;
};

}  // namespace testing_support
