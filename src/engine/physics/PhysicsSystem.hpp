#pragma once
// The physics step. Every fixed step it moves the rigid bodies, finds which colliders touch
// (sweeping each one from where it was at the last step, so a fast shot cannot jump over a thin
// wall), pushes solid bodies apart and tells both objects of every pair that started touching.
// It also answers the ray-cast and overlap queries of Physics.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Ray.hpp"
#include "engine/physics/Physics.hpp"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The system of the running engine, or null.
  static PhysicsSystem* Current();

  void FixedStep(float dt) override;
  void OnObjectDestroyed(SceneObject& o) override;

  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 g) { gravity_ = g; }

  // Whether colliders on these two layers meet at all (every pair does until told otherwise).
  // Pairs that never meet are dropped before any shape is tested, and tell nobody.
  bool LayersCollide(int a, int b) const;
  void IgnoreLayerCollision(int a, int b, bool ignore);

  int Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, LayerMask layerMask,
              QueryTriggerInteraction triggers) const;
  int OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> results,
                    LayerMask layerMask, QueryTriggerInteraction triggers) const;

  int ColliderCount() const;
  int TouchingPairCount() const { return static_cast<int>(touchingKeys_.size()); }

 private:
  friend class Collider;
  friend class Rigidbody;
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);

  struct Slot {
    Collider* collider = nullptr;  // null once unregistered; the slot goes at the next step
    std::uint64_t serial = 0;      // never reused, so an old pair never matches a new collider
    Vec3 prevCenter;
    Vec3 center;        // where the shape was at the start of this step
    bool fresh = true;  // no position from a previous step yet: nothing to sweep from
    bool inProxy = false;
    // Filled at the start of each step.
    Vec3 motion;
    Vec3 sweptMin, sweptMax;
    Rigidbody* body = nullptr;
    const SceneObject* owner = nullptr;
    std::uint32_t meets = ~0u;  // the layers it meets (its layer's row of the matrix)
    int layer = 0;              // -1 for a number outside 0..31
    bool trigger = false;
  };
  // What the broad phase reads of a collider, copied from its slot each step so the sweep
  // walks one small array.
  struct Proxy {
    float min, max;  // swept bounds along the sort axis
    int slot;
    int firstBand = 0;  // the band its swept bounds start in (this step)
    Vec3 sweptMin, sweptMax;
    std::uint32_t meets = ~0u;
    int layer = 0;
  };
  struct Touch {
    std::uint64_t key;
    float t;  // fraction of the step at which they first touched
    int a, b;
  };

  void Compact();
  void PrepareSlots();
  void UpdateProxies();
  void FindTouches();
  void Consider(int a, int b);
  // Whether it pushed a body (so a shape may have moved since the step began).
  bool Resolve(const Touch& touch);
  void Dispatch(const Touch& touch);
  static void Notify(Collider& self, Collider& other, bool trigger);
  static void NotifyObject(SceneObject& o, Collider& other, bool trigger);

  Vec3 gravity_{0, -9.81f, 0};
  std::vector<Slot> slots_;
  std::vector<Rigidbody*> bodies_;
  bool slotsDirty_ = false, bodiesDirty_ = false;
  std::uint64_t nextSerial_ = 1;
  std::array<std::uint32_t, LayerMask::kLayerCount> layerMeets_ = Everywhere();
  static std::array<std::uint32_t, LayerMask::kLayerCount> Everywhere() {
    std::array<std::uint32_t, LayerMask::kLayerCount> all{};
    all.fill(~0u);
    return all;
  }

  int axis_ = 0;  // sort-and-sweep axis: the one the colliders spread along most
  // The broad phase splits the sweep into bands across a second axis (the lanes of a track):
  // only colliders sharing a band are swept against each other.
  int bandAxis_ = 1;
  std::vector<std::vector<int>> bands_;  // per band, proxy indices in sweep order (kept)
  std::vector<Proxy> proxies_;
  std::vector<Touch> touches_;
  std::vector<Touch> enters_;
  std::vector<std::uint64_t> touchingKeys_;  // pairs touching after the last step, sorted
};

}  // namespace engine
