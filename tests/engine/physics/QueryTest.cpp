#include <array>
#include <cmath>

#include "engine/physics/PhysicsWorld.hpp"

namespace physics_test {
namespace {

class RaycastTest : public PhysicsWorld {
 protected:
  void SetUp() override {
    LayerMask::SetLayerName(8, "Tank");
    LayerMask::SetLayerName(9, "Wall");
    // Along +z from the origin: a wall, a switched-off tank, then three tanks (one a trigger).
    Box("Wall", {0, 0, 2}, {1, 1, 1}).SetLayer(9);
    Box("Hidden", {0, 0, 3}, {1, 1, 1}).SetLayer(8);
    // Hidden's near face is at 2.5, before the other tanks, so a cast that ignored the active
    // state would report it first.
    world.Engine().FindObject("Hidden")->SetActive(false);
    Box("TankTrigger", {0, 0, 4}, {1, 1, 1}, true).SetLayer(8);
    Box("Tank6", {0, 0, 6}, {1, 1, 1}).SetLayer(8);
    Box("Tank8", {0, 0, 8}, {1, 1, 1}).SetLayer(8);
  }
  Ray forward{{0, 0, 0}, {0, 0, 1}};
  std::array<RaycastHit, 8> hits;
  // Valid only for i below the count the last cast returned; later entries may be empty or left
  // from an earlier cast.
  std::string Name(int i) const { return hits[static_cast<std::size_t>(i)].GetObject()->Name(); }
};

TEST_F(RaycastTest, MaskSkipsOtherLayersAndBufferLimitsTheHits) {
  LayerMask tanks = LayerMask::GetMask("Tank");
  // Three tanks lie on the ray but the span holds two, so this also checks that the nearest ones
  // are kept, in order of distance.
  int n = Physics::Raycast(forward, std::span(hits.data(), 2), 20, tanks);
  ASSERT_EQ(n, 2) << "at most the buffer's size";
  EXPECT_EQ(Name(0), "TankTrigger");
  EXPECT_EQ(Name(1), "Tank6");
  EXPECT_FLOAT_EQ(hits[0].distance, 3.5f);
  EXPECT_FLOAT_EQ(hits[1].distance, 5.5f);

  n = Physics::Raycast(forward, hits, 20, tanks);
  ASSERT_EQ(n, 3) << "the wall and the switched-off tank are never hit";
  EXPECT_EQ(Name(2), "Tank8");

  // The limit applies to the point of entry: 3.5 and 5.5 are within 6, while Tank8 begins at 7.5.
  EXPECT_EQ(Physics::Raycast(forward, hits, 6, tanks), 2) << "maximum distance";
  n = Physics::Raycast(forward, hits, 20, tanks, QueryTriggerInteraction::Ignore);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(Name(0), "Tank6");
  // Every box here is on layer 8 or 9, so a mask with layer 0 alone matches nothing.
  EXPECT_EQ(Physics::Raycast(forward, hits, 20, LayerMask::GetMask("Default")), 0);
}

TEST_F(RaycastTest, NearestHitAcrossAllLayersHasPointNormalAndObject) {
  RaycastHit hit;
  // Distance is in world units, not multiples of the direction vector: with a direction of length
  // 5, an unnormalised result would be 0.3 instead of 1.5.
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 5}}, hit))
      << "the direction need not be unit length";
  EXPECT_EQ(hit.GetObject()->Name(), "Wall");
  EXPECT_EQ(hit.GetTransform(), &hit.GetObject()->GetTransform());
  EXPECT_FLOAT_EQ(hit.distance, 1.5f);
  EXPECT_EQ(hit.point, (Vec3{0, 0, 1.5f}));
  EXPECT_EQ(hit.normal, (Vec3{0, 0, -1}));
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, -1}}, hit)) << "nothing behind";
  // The wall's face at 1.5 is just past the limit of 1.4. The code below still uses the wall held
  // in hit, so a missed cast must not clear it.
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 1.4f));

  Destroy(*hit.GetObject());
  // Destruction waits for the end of the frame, so the step has to come before the reference is
  // checked.
  world.Step();
  EXPECT_FALSE(hit.collider) << "a kept hit does not dangle";
}

// One ray against one shape. The distance and normal are compared only when hits is true, so the
// missing cases leave them at zero.
struct ShapeCase {
  const char* name;
  bool sphere;
  float yaw;
  Vec3 origin;
  bool hits;
  float distance;
  Vec3 normal;
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class RayShapeTest : public PhysicsWorld, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RayShapeTest, HitsWhereTheShapeIs) {
  const ShapeCase& c = GetParam();
  SceneObject& o = c.sphere ? Ball("S", {0, 0, 5}, 1) : Box("B", {0, 0, 5}, {2, 2, 2});
  (void)o.GetComponent<Collider>()->Shape();  // read unturned: the turn must still count
  o.GetTransform().SetEulerAngles({0, c.yaw, 0});
  RaycastHit hit;
  ASSERT_EQ(Physics::Raycast(Ray{c.origin, {0, 0, 1}}, hit), c.hits);
  if (!c.hits) return;
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-4f);
  EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-4f);
  EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-4f);
}

// A unit sphere and a 2-unit cube at z = 5, rays along +z.
const float kS = std::sqrt(0.5f);
// For the sphere of radius 1 this is about 0.141, so the grazing ray enters at 5 - 0.141 = 4.859.
const float kGraze = std::sqrt(1 - 0.99f * 0.99f);  // half the chord a ray at x = 0.99 cuts
// Turned by 45 degrees, the cube points an edge at the ray, sqrt(2) before its centre, at z =
// 3.586. The face recedes one unit in z per unit in x, so at x = 0.3 it is met at 3.886. The edges
// at the sides reach x = 1.414, so a ray at 1.5 misses. A ray that starts inside a shape reports
// no hit, not even where it leaves.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayShapeTest,
    ::testing::Values(
        ShapeCase{"SphereFront", true, 0, {0, 0, 0}, true, 4, {0, 0, -1}},
        ShapeCase{"SphereGrazed", true, 0, {0.99f, 0, 0}, true, 5 - kGraze, {0.99f, 0, -kGraze}},
        ShapeCase{"SphereMissed", true, 0, {1.01f, 0, 0}, false, 0, {}},
        ShapeCase{"FromInsideSphere", true, 0, {0, 0, 5}, false, 0, {}},
        ShapeCase{
            "TurnedBoxFace", false, 45, {0.3f, 0, 0}, true, 5.3f - std::sqrt(2.0f), {kS, 0, -kS}},
        ShapeCase{"TurnedBoxMissed", false, 45, {1.5f, 0, 0}, false, 0, {}},
        ShapeCase{"FromInsideBox", false, 0, {0, 0, 5.5f}, false, 0, {}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

// Touching is judged by the surface, not the centre: Edge has its centre at 2.4, outside the
// radius of 2, yet counts. Far comes no closer than 2.5.
TEST_F(PhysicsWorld, OverlapSphereFindsTouchingCollidersInTheMask) {
  LayerMask::SetLayerName(10, "Debris");
  Ball("Near", {1, 0, 0}, 0.5f).SetLayer(10);
  Box("Edge", {0, 2.4f, 0}, {1, 1, 1}).SetLayer(10);  // its face is 1.9 from the centre
  Ball("Far", {0, 0, 3}, 0.5f).SetLayer(10);
  Ball("OtherLayer", {0, 0, 0.5f}, 0.5f);
  Ball("Trigger", {-1, 0, 0}, 0.5f, true).SetLayer(10);

  std::array<Ref<Collider>, 8> found;
  LayerMask debris = LayerMask::GetMask("Debris");
  // Near, Edge and Trigger; leaving triggers out drops the last, and a span of one caps the count
  // at 1.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, found, debris), 3);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, found, debris, QueryTriggerInteraction::Ignore),
            2);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, std::span(found.data(), 1), debris), 1);
  // Without a mask OtherLayer joins the three, so the defaults cover both layers and include
  // triggers.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, found), 4);
}

// Expects Tank to be unnamed at the start, so it depends on earlier tests having reset the names.
TEST(LayerMaskTest, NamesAndMasks) {
  testing_support::TestWorld world;  // for the log capture
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Tank"), -1);
  EXPECT_EQ(LayerMask::GetMask("Default", "UI").value, (1u << 0) | (1u << 5));

  EXPECT_TRUE(LayerMask::SetLayerName(8, "Tank"));
  EXPECT_EQ(LayerMask::GetMask("Tank"), LayerMask::Layer(8));
  EXPECT_TRUE(LayerMask::GetMask("Tank").Contains(8));
  // A layer number beyond the mask's 32 bits must be answered with false, not used as a shift
  // count.
  EXPECT_FALSE(LayerMask::GetMask("Tank").Contains(40));
  EXPECT_EQ(LayerMask::LayerToName(8), "Tank");

  // An unknown name adds no bit and logs an error, while the known names still count.
  EXPECT_EQ(LayerMask::GetMask("Tank", "Nope"), LayerMask::Layer(8));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "unknown layer name \"Nope\""));
  EXPECT_FALSE(LayerMask::SetLayerName(32, "Big"));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "layer 32 is outside 0..31"));
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Tank"), -1);
}

}  // namespace
}  // namespace physics_test
