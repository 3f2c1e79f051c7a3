#pragma once
// Tests that look at pixels: a TestWorld whose renderer draws into a software surface.
#include <gtest/gtest.h>

// The fixture hands its tests the types they drive (the includes it keeps).
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Primitives.hpp"  // IWYU pragma: keep
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture2D.hpp"
#include "support/TestWorld.hpp"

namespace testing_support {

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    render = world.Engine().GetSystem<engine::RenderSystem>();
    if (!render)
      render =
          &world.Engine().AddSystem<engine::RenderSystem>(std::unique_ptr<engine::RenderBackend>{});
    render->SetBackend(engine::platform::Current().display->OpenSurface());
    ASSERT_TRUE(render->Draws());
  }

  // A camera at `position` looking at `target`, tagged as the main one.
  engine::Camera& MakeCamera(engine::Vec3 position = {0, 0, -5}, engine::Vec3 target = {}) {
    auto& o = engine::CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.GetTransform().SetPosition(position);
    o.GetTransform().LookAt(target);
    auto* c = o.AddComponent<engine::Camera>();
    c->backgroundColor = engine::Color::Black();
    return *c;
  }

  // Draws one frame and reads it back.
  std::unique_ptr<engine::Texture2D> Frame() {
    world.Step();
    auto image = render->CaptureScreen();
    EXPECT_TRUE(image);
    return image;
  }

  static bool IsColor(engine::Color32 c, int r, int g, int b, int tolerance = 40) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
  }
  static int Brightness(engine::Color32 c) { return std::max({c.r, c.g, c.b}); }

  TestWorld world;
  engine::RenderSystem* render = nullptr;
};

}  // namespace testing_support
