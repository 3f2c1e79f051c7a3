#include "engine/render/OutlineHull.hpp"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/Mesh.hpp"

namespace engine {

OutlineHull::OutlineHull(const Mesh& mesh) {
  // Corners within a tenth of a millimetre are one corner: a sphere's seam and poles are
  // computed twice and differ in the last bits.
  std::map<std::tuple<long, long, long>, int> byPosition;
  auto key = [](Vec3 p) {
    return std::tuple<long, long, long>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                                        std::lround(p.z * 1e4f)};
  };
  corner.resize(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    auto [it, added] =
        byPosition.try_emplace(key(mesh.vertices[i]), static_cast<int>(byPosition.size()));
    corner[i] = it->second;
  }
  std::vector<std::vector<Vec3>> perCorner(byPosition.size());
  const auto& idx = mesh.triangles;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec3 a = mesh.vertices[static_cast<std::size_t>(idx[t])];
    const Vec3 b = mesh.vertices[static_cast<std::size_t>(idx[t + 1])];
    const Vec3 c = mesh.vertices[static_cast<std::size_t>(idx[t + 2])];
    const Vec3 n = Vec3::Cross(b - a, c - a);
    if (n.Length() < 1e-12f) continue;  // degenerate: no direction to give
    const Vec3 unit = n.Normalized();
    for (std::size_t j = 0; j < 3; ++j) {
      auto& list =
          perCorner[static_cast<std::size_t>(corner[static_cast<std::size_t>(idx[t + j])])];
      // A flat face made of two triangles counts once, or it would pull the corner its way.
      bool seen = false;
      for (const Vec3& m : list) seen = seen || Vec3::Dot(m, unit) > 0.9999f;
      if (!seen) list.push_back(unit);
    }
  }
  firstNormal.reserve(perCorner.size() + 1);
  for (const auto& list : perCorner) {
    firstNormal.push_back(static_cast<int>(normals.size()));
    normals.insert(normals.end(), list.begin(), list.end());
  }
  firstNormal.push_back(static_cast<int>(normals.size()));
}

}  // namespace engine
