// The blur behind the panels: its texture is made on the first frame, follows the screen's
// aspect on physics steps, and its camera draws only while a panel is open.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/camera/BlurBackdrop.hpp"
#include "game/camera/BlurTextureSize.hpp"
#include "game/camera/VSBlur.hpp"
#include "game/camera/VSGlobalCameraController.hpp"
#include "support/TestWorld.hpp"

using namespace engine;

namespace {

// Drives a blur camera, its texture sizer and the backdrop frame by frame, then checks the
// texture, the material and the camera switches that result. Build wires the main camera, the blur
// camera and one material together, and the sizer takes its aspect from the main camera. The new
// texture appears only once the world has stepped, so the fixture's tests build, step and then
// read. The last test stands apart and runs the camera controller in a world of its own.
class BlurTest : public ::testing::Test {
 protected:
  // One physics step a frame.
  testing_support::TestWorld world{0.02};
  Camera* main = nullptr;
  Camera* blur = nullptr;
  vs::BlurTextureSize* sizer = nullptr;
  // Made once per test, not once per Build, so the cases of a loop all hand their textures to this
  // same material.
  std::shared_ptr<Material> material = std::make_shared<Material>();

  void SetUp() override { world.OpenEmptyScene(); }

  // Fields are filled in after AddComponent, so the whole of Build has to run before the next
  // world step. A previous texture is set on the blur camera here to stand for a leftover target.
  void Build(float screenAspect, const std::shared_ptr<RenderTexture>& previous = nullptr) {
    SceneObject& m = CreateObject("Main Camera");
    m.SetTag("MainCamera");
    main = m.AddComponent<Camera>();
    main->SetAspect(screenAspect);
    SceneObject& b = CreateObject("BlurCamera");
    blur = b.AddComponent<Camera>();
    if (previous) blur->SetTargetTexture(previous);
    auto* vsBlur = b.AddComponent<vs::VSBlur>();
    vsBlur->blurCamera = blur;
    vsBlur->blurMaterial = material;
    sizer = b.AddComponent<vs::BlurTextureSize>();
    sizer->targetCamera = main;
    sizer->blurCamera = blur;
  }
  RenderTexture& Texture() { return *blur->TargetTexture(); }
};

TEST_F(BlurTest, TheFirstFrameReplacesAnOldTargetAndHandsTheNewOneToTheMaterial) {
  auto old = std::make_shared<RenderTexture>(10, 10);
  old->Create();
  // An aspect of exactly 1 gives the sizer nothing to correct, so the 720 by 1280 starting size is
  // still there to read after the step.
  Build(1.0f, old);
  world.Step();
  EXPECT_FALSE(old->IsCreated());
  ASSERT_TRUE(blur->TargetTexture());
  EXPECT_NE(blur->TargetTexture(), old);
  EXPECT_EQ(material->GetTexture("_RenTex"), blur->TargetTexture());
  EXPECT_EQ(Texture().Width(), 720);
  EXPECT_EQ(Texture().Height(), 1280);
  EXPECT_EQ(Texture().Depth(), 24);
}

TEST_F(BlurTest, TheFirstPhysicsStepSizesTheTextureUnlessTheAspectIsAlmostSquare) {
  struct Case {
    float aspect;
    int width, height;
  };
  // The height becomes 100 and the width the aspect times 100, cut to a whole number: 1.777 gives
  // 177 and 0.5625 gives 56. An aspect 0.0009 away from 1 keeps the starting size, while 1.0011 is
  // far enough to resize to 100 by 100.
  for (const Case& c :
       {Case{16.0f / 9.0f, 177, 100}, Case{720.0f / 1280.0f, 56, 100}, Case{1.0009f, 720, 1280},
        Case{0.9991f, 720, 1280}, Case{1.0011f, 100, 100}}) {
    SCOPED_TRACE(c.aspect);
    world.OpenEmptyScene();
    Build(c.aspect);
    world.Step(3);
    EXPECT_EQ(Texture().Width(), c.width);
    EXPECT_EQ(Texture().Height(), c.height);
    EXPECT_TRUE(Texture().IsCreated());
    EXPECT_EQ(material->GetTexture("_RenTex"), blur->TargetTexture());  // the same texture, resized
  }
}

TEST_F(BlurTest, ARealAspectChangeRebuildsOnceAndJitterNever) {
  Build(16.0f / 9.0f);
  world.Step(2);
  ASSERT_EQ(Texture().Width(), 177);
  EXPECT_FLOAT_EQ(blur->Aspect(), 16.0f / 9.0f);
  // Every rebuild sets the blur camera's aspect: a mark shows whether another one happened.
  blur->SetAspect(42);
  // A change of 0.0008 is under the tolerance. A rebuild would still give a width of 177, so the
  // width alone could not reveal one; the mark of 42 can.
  main->SetAspect(16.0f / 9.0f + 0.0008f);
  world.Step(5);
  EXPECT_EQ(blur->Aspect(), 42);
  EXPECT_EQ(Texture().Width(), 177);

  main->SetAspect(9.0f / 16.0f);  // the screen turned
  world.Step();
  EXPECT_EQ(Texture().Width(), 56);
  EXPECT_EQ(Texture().Height(), 100);
  EXPECT_FLOAT_EQ(blur->Aspect(), 9.0f / 16.0f);
  EXPECT_FLOAT_EQ(sizer->_lastAspect, 9.0f / 16.0f);
  blur->SetAspect(42);
  world.Step(5);
  EXPECT_EQ(blur->Aspect(), 42);
}

TEST_F(BlurTest, TheBackdropShowsAndTheBlurCameraDrawsOnlyWhileAPanelIsOpen) {
  Build(720.0f / 1280.0f);
  SceneObject& canvas = ui::CreateCanvas("Canvas");
  SceneObject& imageObject = ui::CreateUiObject("Blur", canvas.GetTransform());
  auto* image = imageObject.AddComponent<vs::BlurImage>();
  SceneObject& pause = ui::CreateUiObject("Pause", canvas.GetTransform());
  SceneObject& settings = ui::CreateUiObject("Settings", canvas.GetTransform());
  pause.SetActive(false);
  settings.SetActive(false);
  // Sits on an object of its own, so switching the image object off does not also stop the
  // component that must bring it back.
  auto* backdrop = CreateObject("Backdrop").AddComponent<vs::BlurBackdrop>();
  backdrop->image = image;
  backdrop->blurCamera = blur;
  backdrop->blurMaterial = material;
  backdrop->panels = {&pause, &settings};

  world.Step(2);
  EXPECT_FALSE(imageObject.ActiveSelf());
  EXPECT_FALSE(blur->Enabled());
  EXPECT_EQ(Camera::Main(), main);  // the blur camera never takes over as the main one

  settings.SetActive(true);
  world.Step();
  EXPECT_TRUE(imageObject.ActiveSelf());
  EXPECT_TRUE(blur->Enabled());
  EXPECT_EQ(image->texture, blur->TargetTexture());

  settings.SetActive(false);
  pause.SetActive(true);
  world.Step();
  EXPECT_TRUE(imageObject.ActiveSelf());
  pause.SetActive(false);
  world.Step();
  EXPECT_FALSE(imageObject.ActiveSelf());
  EXPECT_FALSE(blur->Enabled());
}

TEST(VSGlobalCameraControllerTest, KeepsTheMainCameraAndItsBlurSwitchesDoNothing) {
  testing_support::TestWorld world;
  world.OpenEmptyScene();
  SceneObject& m = CreateObject("Main Camera");
  m.SetTag("MainCamera");
  auto* camera = m.AddComponent<Camera>();
  auto* controller = vs::VSGlobalCameraController::Instance();
  ASSERT_NE(controller, nullptr);
  world.Step();
  EXPECT_EQ(controller->mainCamera.Get(), camera);

  // The routine is still running after its start, so it waits at least once, and it is over by the
  // end of the next step.
  auto routine = controller->StartRoutine(controller->EnableBlur());
  EXPECT_TRUE(routine.IsRunning());
  world.Step();
  EXPECT_FALSE(routine.IsRunning());
  controller->DisableBlur();
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

}  // namespace
