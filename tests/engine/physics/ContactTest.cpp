#include <cmath>
#include <utility>
#include <vector>

#include "engine/Random.hpp"
#include "engine/physics/Geometry.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace physics_test {
namespace {

using Strings = std::vector<std::string>;

struct CrossCase {
  const char* name;
  float shotSpeed;  // units per second along +z
  bool byVelocity;  // moved by its rigid body instead of its transform
  float wallSpeed;
  float wallYaw;  // degrees about y
  friend void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }
};

class ShotCrossesWall : public PhysicsWorld, public ::testing::WithParamInterface<CrossCase> {};

// A 0.2-thick wall and a 0.1-radius shot: from 50 units per second up, no step ends with the two
// overlapping, so only the sweep between steps can see the hit.
TEST_P(ShotCrossesWall, ReportsExactlyOneContactOnEachSide) {
  const CrossCase& c = GetParam();
  auto& wall = Box("Wall", {0, 0, 5}, {3, 1, 0.2f}, true);
  wall.GetTransform().SetEulerAngles({0, c.wallYaw, 0});
  auto* wallLog = wall.AddComponent<ContactLog>();
  if (c.wallSpeed != 0) wall.AddComponent<Mover>(Vec3{0, 0, c.wallSpeed});

  auto& shot = Ball("Shot", {0, 0, 0.45f}, 0.1f, true);
  auto* shotLog = shot.AddComponent<ContactLog>();
  if (c.byVelocity) {
    auto* body = shot.AddComponent<Rigidbody>();
    body->useGravity = false;
    body->velocity = {0, 0, c.shotSpeed};
  } else {
    shot.AddComponent<Mover>(Vec3{0, 0, c.shotSpeed});
  }

  int frames = static_cast<int>(std::ceil(12.0f / (c.shotSpeed * 0.02f))) + 2;
  world.Step(frames);

  EXPECT_GT(shot.GetTransform().Position().z, wall.GetTransform().Position().z + 1)
      << "the shot flew on";
  EXPECT_EQ(wallLog->contacts, Strings{"trigger:Shot"});
  EXPECT_EQ(shotLog->contacts, Strings{"trigger:Wall"});
}

INSTANTIATE_TEST_SUITE_P(Physics, ShotCrossesWall,
                         ::testing::Values(CrossCase{"SlowByTransform", 10, false, 0, 0},
                                           CrossCase{"FastByTransform", 50, false, 0, 0},
                                           CrossCase{"VeryFastByTransform", 120, false, 0, 0},
                                           CrossCase{"FastByVelocity", 50, true, 0, 0},
                                           CrossCase{"BothMoving", 30, false, -20, 0},
                                           CrossCase{"TurnedWall", 50, false, 0, 30}),
                         [](const ::testing::TestParamInfo<CrossCase>& i) {
                           return std::string(i.param.name);
                         });

TEST_F(PhysicsWorld, ContactEnterFiresOncePerPairAndAgainOnlyAfterSeparating) {
  auto& a = Ball("A", {0, 0, 0}, 0.5f, true);
  auto* la = a.AddComponent<ContactLog>();
  auto& b = Ball("B", {0.6f, 0, 0}, 0.5f, true);
  auto* lb = b.AddComponent<ContactLog>();

  world.Step(5);
  EXPECT_EQ(la->contacts, Strings{"trigger:B"});
  EXPECT_EQ(lb->contacts, Strings{"trigger:A"});

  b.GetTransform().SetPosition({3, 0, 0});
  world.Step(3);
  EXPECT_EQ(la->Count(), 1);

  b.GetTransform().SetPosition({0.6f, 0, 0});
  world.Step(3);
  EXPECT_EQ(la->Count(), 2);
  EXPECT_EQ(lb->Count(), 2);

  // Switched off and on again while overlapping: a new contact.
  b.SetActive(false);
  world.Step();
  b.SetActive(true);
  world.Step(2);
  EXPECT_EQ(la->Count(), 3);
  EXPECT_EQ(lb->Count(), 3);
}

TEST_F(PhysicsWorld, WhoHearsWhichContact) {
  // Two solid colliders without a body: walls standing in each other report nothing.
  auto* wallA = Box("WallA", {0, 0, 0}, {1, 1, 1}).AddComponent<ContactLog>();
  auto* wallB = Box("WallB", {0.5f, 0, 0}, {1, 1, 1}).AddComponent<ContactLog>();

  // A kinematic solid body against a solid box: collisions on both sides, nothing pushed.
  auto& rock = Ball("Rock", {10, 0, 0}, 0.5f);
  rock.AddComponent<Rigidbody>()->isKinematic = true;
  auto* rockLog = rock.AddComponent<ContactLog>();
  auto* floorLog = Box("Floor", {10, -0.6f, 0}, {4, 0.4f, 4}).AddComponent<ContactLog>();

  // A body on a parent with its collider on a child: the child and the body's object both hear.
  auto& tank = CreateObject("Tank");
  tank.GetTransform().SetPosition({20, 0, 0});
  tank.AddComponent<Rigidbody>()->isKinematic = true;
  auto* tankLog = tank.AddComponent<ContactLog>();
  auto& hull = tank.CreateChild("Hull");
  hull.AddComponent<BoxCollider>(Vec3{2, 1, 2}, Vec3{0, 0.5f, 0}, true);
  auto* hullLog = hull.AddComponent<ContactLog>();
  auto* shotLog = Ball("Shot", {20, 0.5f, 1.05f}, 0.1f, true).AddComponent<ContactLog>();

  world.Step(3);
  EXPECT_TRUE(wallA->contacts.empty());
  EXPECT_TRUE(wallB->contacts.empty());
  EXPECT_EQ(rockLog->contacts, Strings{"collision:Floor"});
  EXPECT_EQ(floorLog->contacts, Strings{"collision:Rock"});
  EXPECT_EQ(rock.GetTransform().Position(), (Vec3{10, 0, 0}));
  EXPECT_EQ(hullLog->contacts, Strings{"trigger:Shot"});
  EXPECT_EQ(tankLog->contacts, Strings{"trigger:Shot"});
  EXPECT_EQ(shotLog->contacts, Strings{"trigger:Hull"});
}

TEST_F(PhysicsWorld, CallbacksMayDeactivateDestroyAndCreate) {
  // The shot overlaps two walls in the same step; the first wall to hear it switches it off, as
  // walls do with projectiles, so the second never meets it.
  auto& shot = Ball("Shot", {0, 0, 0}, 0.3f, true);
  auto* shotLog = shot.AddComponent<ContactLog>();
  auto* wallA = Box("WallA", {0, 0, 0.2f}, {1, 1, 0.2f}, true).AddComponent<ContactLog>();
  auto* wallB = Box("WallB", {0, 0, -0.2f}, {1, 1, 0.2f}, true).AddComponent<ContactLog>();
  for (auto* w : {wallA, wallB})
    w->onContact = [](Collider& other) { other.Owner().SetActive(false); };

  // A bomb destroys what it touches and itself, and leaves a spark in a zone. Both are gone
  // after the frame, so what they heard is kept outside them.
  Strings bombHeard, crateHeard;
  auto& bomb = Ball("Bomb", {10, 0, 0}, 0.5f, true);
  bomb.AddComponent<ContactLog>()->onContact = [&](Collider& other) {
    bombHeard.push_back(other.Owner().Name());
    Destroy(other.Owner());
    Destroy(bomb);
    Ball("Spark", {20, 0, 0}, 0.2f, true);
  };
  Box("Crate", {10.5f, 0, 0}, {1, 1, 1}, true).AddComponent<ContactLog>()->onContact =
      [&](Collider& other) { crateHeard.push_back(other.Owner().Name()); };
  auto* zoneLog = Box("Zone", {20, 0, 0}, {1, 1, 1}, true).AddComponent<ContactLog>();

  world.Step();
  EXPECT_FALSE(shot.ActiveSelf());
  EXPECT_EQ(shotLog->contacts, Strings{"trigger:WallA"});
  EXPECT_EQ(wallA->contacts, Strings{"trigger:Shot"});
  EXPECT_TRUE(wallB->contacts.empty());
  EXPECT_EQ(bombHeard, Strings{"Crate"});
  EXPECT_EQ(crateHeard, Strings{"Bomb"}) << "destroying waits for the end of the frame";

  world.Step(3);
  EXPECT_EQ(world.Engine().FindObject("Bomb"), nullptr);
  EXPECT_EQ(world.Engine().FindObject("Crate"), nullptr);
  EXPECT_EQ(zoneLog->contacts, Strings{"trigger:Spark"})
      << "a collider made in a callback joins the next step";
  EXPECT_TRUE(wallB->contacts.empty());
  EXPECT_EQ(System().ColliderCount(), 4);  // WallA, WallB, Zone, Spark
}

// A callback that puts its object somewhere else: the next step sweeps it from there, not along
// the jump (which would cross the wall in between).
TEST_F(PhysicsWorld, AnObjectPutElsewhereByACallbackIsSweptFromThere) {
  auto& ball = Ball("Ball", {0, 0, 0}, 0.2f, true);
  Box("Pad", {0, 0, 0}, {1, 1, 1}, true).AddComponent<ContactLog>()->onContact =
      [](Collider& other) {
        other.GetTransform().SetPosition({0, 0, 10});
      };
  auto* wallLog = Box("Wall", {0, 0, 5}, {3, 1, 0.2f}, true).AddComponent<ContactLog>();

  world.Step(3);
  EXPECT_EQ(ball.GetTransform().Position().z, 10);
  EXPECT_TRUE(wallLog->contacts.empty());
}

// Random spheres and turned boxes spread along one axis, then along another: the sort-and-sweep
// must find exactly the pairs that checking every pair finds, both as one sweep (a level's
// worth of colliders) and in bands (many more).
TEST_F(PhysicsWorld, BroadPhaseFindsEveryTouchingPair) {
  Random::Seed(7);
  for (auto [count, axis] : {std::pair{150, 0}, {150, 2}, {150, 1}, {60, 0}, {60, 2}}) {
    std::vector<Collider*> all;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < count; ++i) {
      Vec3 p{Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f), Random::Range(-2.0f, 2.0f)};
      p[axis] *= 10.0f * static_cast<float>(count) / 150;  // as dense along it either way
      SceneObject& o =
          i % 2 ? Ball("s", p, Random::Range(0.2f, 1.0f), true)
                : Box("b", p, {Random::Range(0.2f, 2.0f), Random::Range(0.2f, 2.0f), 0.3f}, true);
      o.GetTransform().SetEulerAngles({Random::Range(0.0f, 90.0f), Random::Range(0.0f, 90.0f), 0});
      all.push_back(o.GetComponent<Collider>());
      objects.push_back(&o);
    }
    world.Step();
    int expected = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t j = i + 1; j < all.size(); ++j)
        expected += geometry::Overlap(all[i]->Shape(), Vec3{}, all[j]->Shape()) ? 1 : 0;
    EXPECT_GT(expected, count / 8) << "the cloud is dense enough to mean something";
    EXPECT_EQ(System().TouchingPairCount(), expected) << count << " spread along axis " << axis;
    world.Step();
    EXPECT_EQ(System().TouchingPairCount(), expected) << "standing still keeps the same pairs";
    for (auto* o : objects) Destroy(*o);
    world.Step();
  }
}

TEST_F(PhysicsWorld, IgnoredLayersPassThroughEachOtherButMeetTheRest) {
  constexpr int kShots = 9;
  Physics::IgnoreLayerCollision(kShots, kShots);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kShots, kShots));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kShots, 0));

  auto& a = Ball("A", {0, 0, 0}, 0.5f, true);
  a.SetLayer(kShots);
  auto* la = a.AddComponent<ContactLog>();
  auto& b = Ball("B", {0.6f, 0, 0}, 0.5f, true);
  b.SetLayer(kShots);
  auto* lb = b.AddComponent<ContactLog>();
  // Solid, and pushed by a body on an ignored layer: nothing moves it.
  auto& c = Box("C", {0, 0, 0.6f}, {1, 1, 1});
  c.SetLayer(kShots);
  auto* body = c.AddComponent<Rigidbody>();
  body->useGravity = false;
  Box("D", {0, 0, 1.4f}, {1, 1, 1}).SetLayer(kShots);
  Box("Wall", {0, -0.2f, -0.05f}, {0.2f, 0.2f, 0.2f}, true);

  world.Step(3);
  EXPECT_EQ(la->contacts, Strings{"trigger:Wall"});
  EXPECT_EQ(lb->contacts, Strings{});
  EXPECT_FLOAT_EQ(c.GetTransform().Position().z, 0.6f);

  // Meeting again counts as starting to touch.
  Physics::IgnoreLayerCollision(kShots, kShots, false);
  world.Step(1);
  EXPECT_EQ(lb->contacts, (Strings{"trigger:A", "trigger:C"}));
}

}  // namespace
}  // namespace physics_test
