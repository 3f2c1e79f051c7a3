#pragma once
// A 50 Hz test world (one physics step per frame) with the physics system in it, and small
// components that record contacts and move objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The fixture hands its tests the types they drive (the includes it keeps).
#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"  // IWYU pragma: keep
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"  // IWYU pragma: keep
#include "engine/physics/SphereCollider.hpp"
#include "support/TestWorld.hpp"

namespace physics_test {

using namespace engine;

// Every contact this object heard, as "trigger:Other" or "collision:Other".
struct ContactLog : Component {
  std::vector<std::string> contacts;
  std::function<void(Collider&)> onContact;  // optional reaction
  void OnTriggerEnter(Collider& other) override { Note("trigger:", other); }
  void OnCollisionEnter(Collider& other) override { Note("collision:", other); }
  void Note(const char* kind, Collider& other) {
    contacts.push_back(kind + other.Owner().Name());
    if (onContact) onContact(other);
  }
  int Count() const { return static_cast<int>(contacts.size()); }
};

// Moves its object every frame, the way the game moves shots and walls.
struct Mover : Component {
  Vec3 velocity;
  explicit Mover(Vec3 v = {}) : velocity(v) {}
  void Update() override { GetTransform().Translate(velocity * Time::DeltaTime(), Space::World); }
};

class PhysicsWorld : public ::testing::Test {
 protected:
  PhysicsWorld() : world(0.02) {
    world.OpenEmptyScene();
    if (!world.Engine().GetSystem<PhysicsSystem>()) world.Engine().AddSystem<PhysicsSystem>();
  }
  ~PhysicsWorld() override { LayerMask::ResetLayerNames(); }

  SceneObject& Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    auto& o = CreateObject(name);
    o.GetTransform().SetPosition(pos);
    o.AddComponent<BoxCollider>(size, Vec3{}, trigger);
    return o;
  }
  SceneObject& Ball(const std::string& name, Vec3 pos, float radius, bool trigger = false) {
    auto& o = CreateObject(name);
    o.GetTransform().SetPosition(pos);
    o.AddComponent<SphereCollider>(radius, Vec3{}, trigger);
    return o;
  }
  PhysicsSystem& System() { return *world.Engine().GetSystem<PhysicsSystem>(); }

  testing_support::TestWorld world;
};

}  // namespace physics_test
