#pragma once
// World-space collider shapes (spheres and oriented boxes) and the tests the physics step and
// the queries need: overlap, penetration, ray hits.
#include "engine/Math.hpp"

namespace engine {

enum class ShapeType { Sphere, Box };

struct WorldShape {
  ShapeType type = ShapeType::Sphere;
  Vec3 center;
  Vec3 axis[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};  // box: unit axes
  Vec3 half;                                                    // box: half extents
  float radius = 0;                                             // sphere
  Vec3 boundsMin, boundsMax;                                    // world AABB
  // Smallest half size (radius, or the thinnest half extent): how far a shape may move
  // between two tests without jumping over something.
  float thinnest = 0;

  static WorldShape Sphere(Vec3 center, float radius);
  static WorldShape Box(Vec3 center, const Vec3 axes[3], Vec3 half);
  // The same, written over this shape: a moving collider refreshes its shape where it is.
  void SetSphere(Vec3 center, float radius);
  void SetBox(Vec3 center, const Vec3 axes[3], Vec3 half);
};

namespace geometry {

// Do a (moved by aOffset) and b touch? Touching surfaces count.
bool Overlap(const WorldShape& a, Vec3 aOffset, const WorldShape& b);

// How far a and b overlap: the unit normal points from a to b; moving b by normal * depth
// (or a by the opposite) separates them. False when they do not overlap.
bool Penetration(const WorldShape& a, const WorldShape& b, Vec3& normal, float& depth);

// Where a ray (unit direction) first enters the shape within maxDistance. A ray that starts
// inside the shape does not hit it.
bool RayCast(const WorldShape& s, Vec3 origin, Vec3 direction, float maxDistance, float& distance,
             Vec3& normal);

// The point of the box nearest to p (p itself when inside).
Vec3 ClosestPointOnBox(const WorldShape& box, Vec3 p);

}  // namespace geometry
}  // namespace engine
