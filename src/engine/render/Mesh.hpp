#pragma once
// Triangle meshes. Each triangle's corners are ordered so that cross(b - a, c - a) points out
// of the surface; the renderer culls triangles facing away from the camera by that normal.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

class OutlineHull;

enum class PrimitiveType { Box, Sphere, Cylinder, Quad, Plane };

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;        // one per vertex, or empty
  std::vector<int> triangles;  // three vertex indices per triangle

  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
  // Local bounding box; call after changing the vertices (it also drops the outline hull).
  void RecalculateBounds();
  // What the outline pass pushes out: made on first use, kept until the bounds are recalculated.
  const OutlineHull& Hull() const;
  Vec3 BoundsMin() const { return boundsMin_; }
  Vec3 BoundsMax() const { return boundsMax_; }

  // Shared primitives, centred on the origin:
  //   Box: 1 x 1 x 1. Sphere: diameter 1. Cylinder: diameter 1, height 2 (y).
  //   Quad: 1 x 1 in the xy plane, facing -z (towards a camera looking along +z).
  //   Plane: 10 x 10 in the xz plane, facing up.
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
  static std::shared_ptr<Mesh> MakeBox(Vec3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int segments = 12, int rings = 7);
  static std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 2,
                                            int segments = 14);
  static std::shared_ptr<Mesh> MakeQuad(Vec2 size = {1, 1});
  static std::shared_ptr<Mesh> MakePlane(Vec2 size = {10, 10});

 private:
  Vec3 boundsMin_{}, boundsMax_{};
  mutable std::shared_ptr<const OutlineHull> hull_;
};

}  // namespace engine
