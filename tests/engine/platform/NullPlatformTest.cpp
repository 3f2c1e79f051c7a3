// An engine handed no platform parts: it runs its frames, draws and measures nothing, and says
// so where a caller asked for something it cannot do, instead of failing later.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Systems.hpp"
#include "engine/Time.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/render/TextureFile.hpp"
#include "engine/ui/Text.hpp"
#include "support/EmptyPlatform.hpp"

namespace {

using engine::LogLevel;

// The process runs with no platform parts for the test, and on the desktop's again after it.
using NullPlatformTest = testing_support::EmptyPlatformTest;

TEST_F(NullPlatformTest, FramesRunAndWhatNeedsTheMachineSaysItCannot) {
  engine::Engine eng(std::make_unique<engine::SimulatedClock>());
  engine::Log::Capture capture;
  engine::SystemsConfig config;
  config.headless = false;  // asks for a surface: there is no display to open one
  engine::InstallSystems(eng, config);
  auto* render = eng.GetSystem<engine::RenderSystem>();
  ASSERT_NE(render, nullptr);
  EXPECT_FALSE(render->Draws());
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "this platform has no display"));

  engine::Engine::RegisterScene("NullPlatform", [](engine::Scene&) {});
  eng.LoadFirstScene("NullPlatform");
  const auto before = engine::Time::FrameCount();
  eng.RunFrames(3);
  EXPECT_EQ(engine::Time::FrameCount() - before, 3);

  engine::ui::Text label("Hello");
  EXPECT_EQ(label.PreferredSize(), (engine::Vec2{0, 0})) << "no font: no size";

  std::string error;
  EXPECT_EQ(engine::TextureFile::Load("anything.png", error), nullptr);
  EXPECT_NE(error.find("reads no image files"), std::string::npos) << error;
  EXPECT_FALSE(engine::Screenshot::SavePng(engine::Texture2D(2, 2), "shot.png"));
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "shot.png: this platform writes no image"));
}

}  // namespace
