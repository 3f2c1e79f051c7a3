// Camera projection: screen points, rays and the main camera. No drawing needed.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Texture2D.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Slab test: does the ray meet the axis-aligned box (centre, half size) in front of its origin?
bool RayHitsBox(const Ray& ray, Vec3 centre, Vec3 half) {
  // Starting at 0 rejects boxes behind the origin; the large upper bound stands for an endless
  // ray.
  float tMin = 0, tMax = 1e9f;
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i] - centre[i], d = ray.direction[i];
    // A ray parallel to this pair of faces never crosses them, and dividing by d would be
    // meaningless. It misses if it starts outside them; otherwise this axis sets no limit.
    if (std::fabs(d) < 1e-8f) {
      if (std::fabs(o) > half[i]) return false;
      continue;
    }
    // Distances at which the ray enters and leaves this slab, swapped when it travels in the
    // negative direction. From z = -10 along +z, a box at 0 with half size 0.5 gives 9.5 and 10.5.
    // The ray hits if the intervals of all three axes share a point.
    float t0 = (-half[i] - o) / d, t1 = (half[i] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  return true;
}

struct Pose {
  Vec3 position;
  Vec3 lookAt;
  float fov;
};
// Found by GoogleTest to describe a failing case; the look-at point is left out.
void PrintTo(const Pose& p, std::ostream* os) {
  *os << "from (" << p.position.x << ", " << p.position.y << ", " << p.position.z << "), fov "
      << p.fov;
}

class CameraTest : public ::testing::TestWithParam<Pose> {
 protected:
  void SetUp() override { world.OpenEmptyScene(); }
  // The position must be set before LookAt, which turns the object from where it stands at that
  // moment.
  Camera& Make(const Pose& p, const char* tag = "MainCamera") {
    auto& o = CreateObject("Camera");
    o.SetTag(tag);
    o.GetTransform().SetPosition(p.position);
    o.GetTransform().LookAt(p.lookAt);
    auto* c = o.AddComponent<Camera>();
    c->fieldOfView = p.fov;
    return *c;
  }
  TestWorld world;
};

// Projects a point to the screen and sends a ray back through that pixel, so an error in either
// direction makes the ray miss.
TEST_P(CameraTest, ARayThroughABoxsProjectedCentrePassesThroughTheBox) {
  Camera& cam = Make(GetParam());
  for (Vec3 box : {Vec3{0, 0, 0}, Vec3{1.5f, 0.5f, 2}, Vec3{-2, 0.25f, 6}, Vec3{0.5f, -1, 12}}) {
    Vec3 s = cam.WorldToScreenPoint(box);
    ASSERT_GT(s.z, 0) << "in front of the camera";
    Ray ray = cam.ScreenPointToRay(Vec2{s.x, s.y});
    EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
    EXPECT_TRUE(RayHitsBox(ray, box, {0.5f, 0.5f, 0.5f}));
    // Counter-check that the hit test can fail: the cube reaches at most 0.87 from its centre, so
    // 3 units sideways takes it clear of the ray.
    EXPECT_FALSE(RayHitsBox(ray, box + cam.GetTransform().Right() * 3, {0.5f, 0.5f, 0.5f}));
    // The ray starts on the near plane.
    Vec3 fromCam = ray.origin - cam.GetTransform().Position();
    // The dot product measures depth along the view axis. The plain distance would be larger for a
    // pixel away from the screen centre.
    EXPECT_NEAR(Vec3::Dot(fromCam, cam.GetTransform().Forward()), cam.nearClipPlane, 1e-4f);
  }
}

TEST_P(CameraTest, WorldToScreenAndBackAgree) {
  Camera& cam = Make(GetParam());
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 1, 4}, Vec3{-1, 2.5f, 9}, Vec3{0.1f, -0.4f, 1}}) {
    Vec3 s = cam.WorldToScreenPoint(p);
    // The z of the screen point carries the depth, without which a pixel would stand for a whole
    // line of points.
    Vec3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_NEAR(back.z, p.z, 1e-3f);
    Ray ray = cam.ScreenPointToRay(s);
    // Using the distance as the ray parameter works because the direction has unit length.
    float d = Vec3::Distance(ray.origin, p);
    EXPECT_LT(Vec3::Distance(ray.GetPoint(d), p), 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraTest,
                         ::testing::Values(Pose{{0, 0, -10}, {0, 0, 0}, 60},
                                           Pose{{0, 8, -9}, {0, 0, 3}, 50},
                                           Pose{{-6, 3, -4}, {1, 0, 5}, 75}));

// The camera is not turned, so it looks along +z, and a point at z = 5 is 10 units deep.
TEST(CameraBasics, TheViewAxisLandsOnTheScreenCentreAndYGoesUp) {
  TestWorld world;
  world.OpenEmptyScene();
  auto& o = CreateObject("Camera");
  o.GetTransform().SetPosition({0, 0, -5});
  auto* cam = o.AddComponent<Camera>();
  Vec3 c = cam->WorldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(c.x, Screen::kWidth / 2.0f, 1e-3f);
  EXPECT_NEAR(c.y, Screen::kHeight / 2.0f, 1e-3f);
  EXPECT_NEAR(c.z, 10, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 5}).y, c.y);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}).x, c.x);
  // The top edge of the screen is half the field of view up.
  float top = 10 * std::tan(30 * kDeg2Rad);
  // The field of view is not set here, so this relies on a default of 60 degrees, measured
  // vertically: 10 * tan(30°) is about 5.77.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 5}).y, Screen::kHeight, 0.01f);
}

// Without a target the aspect comes from the 720 x 1280 screen. A value set by hand overrides the
// target's until ResetAspect.
TEST(CameraBasics, AspectFollowsTheTargetUnlessSetByHand) {
  TestWorld world;
  world.OpenEmptyScene();
  auto* cam = CreateObject("Camera").AddComponent<Camera>();
  EXPECT_FLOAT_EQ(cam->Aspect(), 720.0f / 1280.0f);
  cam->SetTargetTexture(std::make_shared<RenderTexture>(177, 100));
  EXPECT_FLOAT_EQ(cam->Aspect(), 1.77f);
  EXPECT_EQ(cam->PixelWidth(), 177);
  cam->SetAspect(0.5f);
  EXPECT_FLOAT_EQ(cam->Aspect(), 0.5f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->Aspect(), 1.77f);
}

// No step separates the later changes from the checks, so Main must look at the current tags and
// states at each call. The tag is a preference, not a condition: an untagged camera serves when no
// tagged one is usable.
TEST(CameraBasics, TheMainCameraIsTheEnabledTaggedOneOtherwiseTheFirst) {
  TestWorld world;
  world.OpenEmptyScene();
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* first = CreateObject("A").AddComponent<Camera>();
  auto* second = CreateObject("B").AddComponent<Camera>();
  world.Step();
  EXPECT_EQ(Camera::Main(), first);
  second->Owner().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), second);
  second->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
  // Second is still disabled, so no usable camera remains.
  first->Owner().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(TextureBasics, PixelsRunBottomUpAndBadInputIsRefused) {
  TestWorld world;
  Texture2D t(3, 2, Color::Blue());
  t.SetPixel(2, 1, Color::Red());
  // For (2, 1) in a texture 3 wide this is 1 * 3 + 2 = 5, the last of six elements.
  EXPECT_EQ(t.GetPixels32()[5], (Color32{255, 0, 0, 255})) << "(x, y) is element y * width + x";
  EXPECT_EQ(t.GetPixel(-1, 0), Color::Clear());
  // Each coordinate needs its own check: x = 3 on row 0 would otherwise read element 3, which is
  // the pixel (0, 1).
  EXPECT_EQ(t.GetPixel(3, 0), Color::Clear());
  t.SetPixel(7, 7, Color::Green());  // ignored
  // The texture needs exactly 6 pixels; a shorter list is refused as a whole, not copied in part.
  EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(5)));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "5 pixels given for a 3 x 2 texture"));
  EXPECT_EQ(t.GetPixel(0, 0), Color::Blue()) << "a refused write changes nothing";
  // Sizes below 1 are raised to 1, so a texture has at least one pixel.
  Texture2D tiny(0, -4);
  EXPECT_EQ(tiny.Width(), 1);
  EXPECT_EQ(tiny.Height(), 1);
}

// While created, the texture refuses a new size, warns and keeps the old one. Resizing after
// Release does not create it again.
TEST(CameraBasics, RenderTexturesResizeOnlyWhileReleased) {
  TestWorld world;
  RenderTexture t(100, 50);
  t.Create();
  EXPECT_FALSE(t.SetSize(10, 10));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Warning, "release it first"));
  EXPECT_EQ(t.Width(), 100);
  t.Release();
  EXPECT_TRUE(t.SetSize(177, 100));
  EXPECT_EQ(t.Width(), 177);
  EXPECT_FALSE(t.IsCreated());
}

}  // namespace
