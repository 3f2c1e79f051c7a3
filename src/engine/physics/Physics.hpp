#pragma once
// Queries into the running physics system: ray casts and sphere overlaps into buffers the
// caller owns (nothing is allocated), and the world's gravity.
#include <limits>
#include <span>

#include "engine/Math.hpp"
#include "engine/Ray.hpp"
#include "engine/Ref.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { Collide, Ignore };

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Hits of enabled colliders on active objects in the mask, nearest first; at most
  // hits.size() are written (the nearest ones). Returns how many were written.
  static int Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance = kInfinity,
                     LayerMask layerMask = LayerMask::Everything(),
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The nearest hit only.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = LayerMask::Everything(),
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Colliders touching the sphere, in no particular order; at most results.size() are written.
  static int OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> results,
                           LayerMask layerMask = LayerMask::Everything(),
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // Colliders on these two layers (the same layer twice too) pass through each other without a
  // word, or meet again. Layers outside 0..31 are left alone.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static Vec3 Gravity();
  static void SetGravity(Vec3 g);
};

}  // namespace engine
