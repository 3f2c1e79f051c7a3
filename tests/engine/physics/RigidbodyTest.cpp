/*
 * Drives rigid bodies through forces, free motion and landing, and compares the results with
 * values worked out by hand. Forces, torques and kinematic moves are requested first and take
 * effect in the next world step, so each check follows a step. The expected numbers depend on the
 * 0.02 s step of the fixture and on the integration order; changing either means working them out
 * again.
 */
#include <cmath>

#include "engine/physics/PhysicsWorld.hpp"

namespace physics_test {
namespace {

// Gravity is off unless asked for, so that a test's own forces are all that changes the velocity.
Rigidbody* Body(SceneObject& o, bool gravity = false) {
  auto* b = o.AddComponent<Rigidbody>();
  b->useGravity = gravity;
  return b;
}

TEST_F(PhysicsWorld, ExplosionPushesBodiesAwayLessWithDistance) {
  Vec3 centre{0, 0, 0};
  Rigidbody* near = Body(Ball("Near", {1, 0, 0}, 0.2f));
  Rigidbody* mid = Body(Ball("Mid", {0, 0, 2}, 0.2f));
  Rigidbody* far = Body(Ball("Far", {-3, 0, 0}, 0.2f));
  Rigidbody* outside = Body(Ball("Outside", {0, 0, -5}, 0.2f));
  Rigidbody* heavy = Body(Ball("Heavy", {0, -1, 0}, 0.2f));
  heavy->mass = 4;
  // Near, at distance 1, gets 50 * 0.75 * 0.02 = 0.75. Heavy is as far away but has mass 4, so it
  // gets a quarter of that.
  for (auto* b : {near, mid, far, outside, heavy}) b->AddExplosionForce(50, centre, 4);
  world.Step();

  // Force over one 0.02 s step: 50 * (1 - d / 4) / mass * 0.02, straight away from the centre.
  EXPECT_NEAR(near->velocity.x, 0.75f, 1e-4f);
  EXPECT_NEAR(mid->velocity.z, 0.5f, 1e-4f);
  EXPECT_NEAR(far->velocity.x, -0.25f, 1e-4f);
  // At distance 5 the falloff 1 - 5 / 4 would be negative and pull the body inward, so anything
  // beyond the radius must be left out.
  EXPECT_EQ(outside->velocity, Vec3{});
  EXPECT_NEAR(heavy->velocity.y, -0.75f / 4, 1e-4f);
  EXPECT_NEAR(near->velocity.y, 0, 1e-6f);
  EXPECT_GT(near->Position().x, 1) << "and it moved";

  // The upwards modifier lowers the centre: a body level with it is thrown up as well.
  Rigidbody* side = Body(Ball("Side", {10, 0, 0}, 0.2f));
  // The centre drops from (8, 0, 0) to (8, -1, 0), so the push runs along (2, 1, 0), which gives
  // the ratio of 0.5 below.
  side->AddExplosionForce(50, {8, 0, 0}, 4, 1);
  world.Step();
  EXPECT_GT(side->velocity.x, 0);
  EXPECT_GT(side->velocity.y, 0);
  EXPECT_NEAR(side->velocity.y / side->velocity.x, 0.5f, 1e-4f);
}

// These objects have no colliders, so nothing but the integration affects them.
TEST_F(PhysicsWorld, BodiesFallDragAndSpin) {
  Rigidbody* falling = Body(CreateObject("Falling"), true);
  Rigidbody* dragged = Body(CreateObject("Dragged"));
  dragged->velocity = {10, 0, 0};
  dragged->drag = 1;
  Rigidbody* kinematic = Body(CreateObject("Kinematic"), true);
  kinematic->isKinematic = true;
  kinematic->AddForce({100, 0, 0});
  Rigidbody* spinning = Body(CreateObject("Spinning"));
  spinning->AddTorque({0, 300, 0});

  world.Step(50);  // one second
  EXPECT_NEAR(falling->velocity.y, -9.81f, 1e-3f);
  // Semi-implicit Euler: the drop after n steps is g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(falling->Position().y, -9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
  // Drag multiplies the velocity by 1 - 1 * 0.02 each step: 10 * 0.98^50 is about 3.64.
  EXPECT_NEAR(dragged->velocity.x, 10 * std::pow(1 - 0.02f, 50.0f), 1e-3f);
  EXPECT_EQ(kinematic->Position(), Vec3{}) << "gravity and forces leave a kinematic body alone";
  EXPECT_EQ(kinematic->velocity, Vec3{});
  // The limit holds for the length of the vector, whatever its axis.
  EXPECT_LE(spinning->angularVelocity.Length(), spinning->maxAngularVelocity + 1e-4f);
  EXPECT_GT(spinning->angularVelocity.y, 5);
  EXPECT_GT(Quat::Angle(spinning->Rotation(), Quat::Identity()), 10);

  kinematic->MovePosition({1, 2, 3});
  EXPECT_EQ(kinematic->Position(), Vec3{}) << "moves at the next step";
  world.Step();
  EXPECT_EQ(kinematic->Position(), (Vec3{1, 2, 3}));
}

// The floor's top is at y = 0, so both centres should settle at 0.5. The ball needs about 0.7 s to
// fall, which leaves over 2 s of the 3 s run for settling.
TEST_F(PhysicsWorld, SolidBodyComesToRestOnTheFloor) {
  auto* floorLog = Box("Floor", {0, -0.5f, 0}, {10, 1, 10}).AddComponent<ContactLog>();
  auto& ball = Ball("Ball", {0, 3, 0}, 0.5f);
  Rigidbody* body = Body(ball, true);
  auto* ballLog = ball.AddComponent<ContactLog>();
  // A box body, turned, lands too.
  auto& crate = Box("Crate", {4, 2, 0}, {1, 1, 1});
  crate.GetTransform().SetEulerAngles({0, 30, 0});
  Body(crate, true);

  world.Step(150);
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
  // Gravity adds about 0.196 in one step, so the tolerance must be wider than that.
  EXPECT_NEAR(body->velocity.y, 0, 0.25f);
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_EQ(ballLog->contacts, (std::vector<std::string>{"collision:Floor"}))
      << "resting keeps one contact";
  // One contact from the ball and one from the crate.
  EXPECT_EQ(floorLog->Count(), 2);
}

}  // namespace
}  // namespace physics_test
