#pragma once
// A mesh's corners welded by position, with the face normals meeting at each: what the outline
// pass needs to push a closed shell out of the mesh. Split vertices (a box's corner is three
// of them, one per face) move together, so the pushed-out shell has no cracks at its edges.
#include <vector>

#include "engine/Math.hpp"

namespace engine {

class Mesh;

class OutlineHull {
 public:
  explicit OutlineHull(const Mesh& mesh);

  // For each mesh vertex, the welded corner it belongs to.
  std::vector<int> corner;
  // Corner k's distinct face normals (unit length, mesh space) are
  // normals[firstNormal[k]] .. normals[firstNormal[k + 1] - 1].
  std::vector<int> firstNormal;
  std::vector<Vec3> normals;

  int CornerCount() const { return static_cast<int>(firstNormal.size()) - 1; }
};

}  // namespace engine
