#include "engine/physics/Geometry.hpp"

#include <cmath>
#include <limits>

namespace engine {

WorldShape WorldShape::Sphere(Vec3 center, float radius) {
  WorldShape s;
  s.SetSphere(center, radius);
  return s;
}

WorldShape WorldShape::Box(Vec3 center, const Vec3 axes[3], Vec3 half) {
  WorldShape s;
  s.SetBox(center, axes, half);
  return s;
}

void WorldShape::SetSphere(Vec3 c, float r) {
  // A sphere has no axes or half extents: they keep the values a new shape has.
  if (type != ShapeType::Sphere) *this = WorldShape{};
  center = c;
  radius = std::fabs(r);
  Vec3 e{radius, radius, radius};
  boundsMin = c - e;
  boundsMax = c + e;
  thinnest = radius;
}

void WorldShape::SetBox(Vec3 c, const Vec3 axes[3], Vec3 h) {
  type = ShapeType::Box;
  center = c;
  half = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
  radius = 0;
  Vec3 extent;
  for (int i = 0; i < 3; ++i) {
    axis[i] = axes[i];
    float hi = half[i];
    extent.x += std::fabs(axes[i].x) * hi;
    extent.y += std::fabs(axes[i].y) * hi;
    extent.z += std::fabs(axes[i].z) * hi;
  }
  boundsMin = c - extent;
  boundsMax = c + extent;
  thinnest = std::min({half.x, half.y, half.z});
}

namespace geometry {
namespace {

// Compared with a squared length, so edge crosses shorter than 0.001 are skipped.
constexpr float kParallel = 1e-6f;

// Half length of the box's shadow on an axis.
float Project(const WorldShape& box, Vec3 axis) {
  return std::fabs(Vec3::Dot(box.axis[0], axis)) * box.half.x +
         std::fabs(Vec3::Dot(box.axis[1], axis)) * box.half.y +
         std::fabs(Vec3::Dot(box.axis[2], axis)) * box.half.z;
}

// Separating axes of two boxes: the six face normals and the nine edge crosses. Returns false
// as soon as one separates them; otherwise the axis of least overlap (pointing from a to b).
bool BoxBox(const WorldShape& a, Vec3 aCenter, const WorldShape& b, Vec3* normal, float* depth) {
  Vec3 t = b.center - aCenter;
  float best = std::numeric_limits<float>::max();
  Vec3 bestAxis;
  auto test = [&](Vec3 axis) {
    float len2 = axis.SqrLength();
    if (len2 < kParallel) return true;  // parallel edges: the face axes cover it
    // Face axes and crosses of square edges are unit already: dividing by 1 changes nothing.
    Vec3 n = len2 == 1.0f ? axis : axis / std::sqrt(len2);
    float dist = Vec3::Dot(t, n);
    float overlap = Project(a, n) + Project(b, n) - std::fabs(dist);
    if (overlap < 0) return false;
    if (overlap < best) {
      best = overlap;
      bestAxis = dist < 0 ? -n : n;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axis[i])) return false;
  for (int i = 0; i < 3; ++i)
    if (!test(b.axis[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(Vec3::Cross(a.axis[i], b.axis[j]))) return false;
  if (normal) *normal = bestAxis;
  if (depth) *depth = best;
  return true;
}

// Sphere (centre c, radius r) against a box; normal from the sphere to the box.
bool SphereBox(Vec3 c, float r, const WorldShape& box, Vec3* normal, float* depth) {
  // Clamping the centre's box coordinates gives the nearest box point; if nothing was clamped, the
  // centre is inside.
  Vec3 d = c - box.center;
  Vec3 closest = box.center;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    float p = Vec3::Dot(d, box.axis[i]);
    float h = box.half[i];
    if (p > h) {
      p = h;
      inside = false;
    } else if (p < -h) {
      p = -h;
      inside = false;
    }
    closest += box.axis[i] * p;
  }
  Vec3 gap = closest - c;
  float dist2 = gap.SqrLength();
  if (!inside && dist2 > r * r) return false;
  if (!normal) return true;
  // A centre practically on the surface leaves a gap too short to give a direction, so it takes
  // the face path below.
  if (!inside && dist2 > 1e-12f) {
    float dist = std::sqrt(dist2);
    *normal = gap / dist;
    *depth = r - dist;
    return true;
  }
  // Centre inside the box: leave through the nearest face.
  int axis = 0;
  float least = std::numeric_limits<float>::max();
  float side = 1;
  for (int i = 0; i < 3; ++i) {
    float p = Vec3::Dot(d, box.axis[i]);
    // With half extent 1, p = 0.8 and radius 0.5, room is 0.2 and depth 0.7. Pushing the sphere
    // out by that puts its centre at 1.5, just touching the face.
    float room = box.half[i] - std::fabs(p);
    if (room < least) {
      least = room;
      axis = i;
      side = p < 0 ? -1.0f : 1.0f;
    }
  }
  *normal = box.axis[axis] * -side;
  *depth = least + r;
  return true;
}

bool SphereSphere(Vec3 ca, float ra, Vec3 cb, float rb, Vec3* normal, float* depth) {
  Vec3 d = cb - ca;
  float sum = ra + rb;
  float dist2 = d.SqrLength();
  if (dist2 > sum * sum) return false;
  if (normal) {
    // Centres that practically coincide give no direction, so up is used instead.
    float dist = std::sqrt(dist2);
    *normal = dist > 1e-6f ? d / dist : Vec3::Up();
    *depth = sum - dist;
  }
  return true;
}

// Pass normal and depth both or neither: the sphere routines check only normal before writing
// both.
bool Test(const WorldShape& a, Vec3 aCenter, const WorldShape& b, Vec3* normal, float* depth) {
  if (a.type == ShapeType::Sphere) {
    if (b.type == ShapeType::Sphere)
      return SphereSphere(aCenter, a.radius, b.center, b.radius, normal, depth);
    return SphereBox(aCenter, a.radius, b, normal, depth);
  }
  if (b.type == ShapeType::Sphere) {
    WorldShape moved = a;
    moved.center = aCenter;
    bool hit = SphereBox(b.center, b.radius, moved, normal, depth);
    if (hit && normal) *normal = -*normal;
    return hit;
  }
  return BoxBox(a, aCenter, b, normal, depth);
}

}  // namespace

bool Overlap(const WorldShape& a, Vec3 aOffset, const WorldShape& b) {
  Vec3 c = a.center + aOffset;
  // Bounds first: most candidate samples miss.
  Vec3 lo = a.boundsMin + aOffset, hi = a.boundsMax + aOffset;
  if (lo.x > b.boundsMax.x || hi.x < b.boundsMin.x || lo.y > b.boundsMax.y ||
      hi.y < b.boundsMin.y || lo.z > b.boundsMax.z || hi.z < b.boundsMin.z)
    return false;
  return Test(a, c, b, nullptr, nullptr);
}

bool Penetration(const WorldShape& a, const WorldShape& b, Vec3& normal, float& depth) {
  return Test(a, a.center, b, &normal, &depth);
}

Vec3 ClosestPointOnBox(const WorldShape& box, Vec3 p) {
  Vec3 d = p - box.center;
  Vec3 out = box.center;
  for (int i = 0; i < 3; ++i)
    out += box.axis[i] * Clamp(Vec3::Dot(d, box.axis[i]), -box.half[i], box.half[i]);
  return out;
}

bool RayCast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& distance,
             Vec3& normal) {
  if (s.type == ShapeType::Sphere) {
    Vec3 m = origin - s.center;
    float b = Vec3::Dot(m, dir);
    float c = m.SqrLength() - s.radius * s.radius;
    if (c <= 0) return false;  // starts inside
    if (b > 0) return false;   // pointing away
    // A ray starting 5 before the centre of a radius 1 sphere and aimed at it has b = -5, c = 24
    // and disc = 1, so t = 4.
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    if (t > maxDistance) return false;
    distance = t;
    normal = (origin + dir * t - s.center).Normalized();
    return true;
  }
  // Each pair of faces gives an entry and an exit distance; the ray is inside the box between the
  // latest entry and the earliest exit.
  float tMin = -std::numeric_limits<float>::max();
  float tMax = std::numeric_limits<float>::max();
  Vec3 m = origin - s.center;
  Vec3 enterNormal;
  for (int i = 0; i < 3; ++i) {
    float o = Vec3::Dot(m, s.axis[i]);
    float d = Vec3::Dot(dir, s.axis[i]);
    float h = s.half[i];
    // Parallel to this pair of faces: outside them the ray can never hit, between them they set no
    // limit.
    if (std::fabs(d) < 1e-9f) {
      if (o > h || o < -h) return false;
      continue;
    }
    float t1 = (-h - o) / d, t2 = (h - o) / d;
    Vec3 n1 = -s.axis[i];  // face at -h
    // Travelling against the axis, the ray meets the +h face first, so the distances and the
    // normal swap.
    if (t1 > t2) {
      std::swap(t1, t2);
      n1 = s.axis[i];
    }
    if (t1 > tMin) {
      tMin = t1;
      enterNormal = n1;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  if (tMin < 0) return false;  // starts inside (or behind)
  if (tMin > maxDistance) return false;
  distance = tMin;
  normal = enterNormal;
  return true;
}

}  // namespace geometry
}  // namespace engine
