/*
 * Builds the primitive meshes, their bounds and, on demand, the outline hull. The Make functions
 * append vertices and triangles through the small helpers, which settle the winding from an
 * outward direction, and end with RecalculateBounds so the box matches the finished vertices.
 * Primitive hands out one shared copy of each kind, made with the default sizes.
 */
#include "engine/render/Mesh.hpp"

#include <array>

#include "engine/UnexpectedEnum.hpp"
#include "engine/render/OutlineHull.hpp"

namespace engine {

namespace {

// Appends a triangle, swapping two corners if needed so its normal points along `outward`.
void AddTriangle(Mesh& m, int a, int b, int c, Vec3 outward) {
  Vec3 n = Vec3::Cross(
      m.vertices[static_cast<std::size_t>(b)] - m.vertices[static_cast<std::size_t>(a)],
      m.vertices[static_cast<std::size_t>(c)] - m.vertices[static_cast<std::size_t>(a)]);
  // Swapping two corners reverses the cross product, so callers may pass them in either order; a
  // dot product of exactly zero keeps the order given.
  if (Vec3::Dot(n, outward) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

int AddVertex(Mesh& m, Vec3 p, Vec2 uv) {
  m.vertices.push_back(p);
  m.uv.push_back(uv);
  return static_cast<int>(m.vertices.size()) - 1;
}

// A flat quad given its centre, its outward normal and two half-edge vectors.
void AddFace(Mesh& m, Vec3 centre, Vec3 normal, Vec3 u, Vec3 v) {
  int a = AddVertex(m, centre - u - v, {0, 0});
  int b = AddVertex(m, centre + u - v, {1, 0});
  int c = AddVertex(m, centre + u + v, {1, 1});
  int d = AddVertex(m, centre - u + v, {0, 1});
  // The corners run round the quad as a, b, c, d, and both triangles share the diagonal a-c. With
  // centre 0, u = (1,0,0) and v = (0,0,1), a is (-1,0,-1) and c is (1,0,1).
  AddTriangle(m, a, b, c, normal);
  AddTriangle(m, a, c, d, normal);
}

}  // namespace

// The count check cannot notice a vertex that moved or a triangle that changed, so such edits need
// RecalculateBounds before the next call. The returned reference holds only until the hull is
// dropped or remade.
const OutlineHull& Mesh::Hull() const {
  // Also made again when vertices were added or removed without recalculating the bounds.
  if (!hull_ || hull_->corner.size() != vertices.size())
    hull_ = std::make_shared<const OutlineHull>(*this);
  return *hull_;
}

void Mesh::RecalculateBounds() {
  hull_.reset();
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = {};
    return;
  }
  // Starting from a real vertex rather than zero keeps the box of a mesh away from the origin from
  // stretching to it.
  boundsMin_ = boundsMax_ = vertices.front();
  for (const Vec3& v : vertices) {
    boundsMin_ = Vec3::Min(boundsMin_, v);
    boundsMax_ = Vec3::Max(boundsMax_, v);
  }
}

std::shared_ptr<Mesh> Mesh::MakeBox(Vec3 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  Vec3 h = size * 0.5f;
  // Each face gets four vertices of its own, 24 in all, so each can span the whole 0..1 texture
  // range.
  AddFace(*m, {h.x, 0, 0}, Vec3::Right(), {0, 0, h.z}, {0, h.y, 0});
  AddFace(*m, {-h.x, 0, 0}, Vec3::Left(), {0, 0, -h.z}, {0, h.y, 0});
  AddFace(*m, {0, h.y, 0}, Vec3::Up(), {h.x, 0, 0}, {0, 0, h.z});
  AddFace(*m, {0, -h.y, 0}, Vec3::Down(), {h.x, 0, 0}, {0, 0, -h.z});
  AddFace(*m, {0, 0, h.z}, Vec3::Forward(), {-h.x, 0, 0}, {0, h.y, 0});
  AddFace(*m, {0, 0, -h.z}, Vec3::Back(), {h.x, 0, 0}, {0, h.y, 0});
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::MakeSphere(float radius, int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  // Rows of vertices from the south pole to the north pole.
  for (int r = 0; r <= rings; ++r) {
    float lat = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first one's position so u can reach 1 at the seam: 12 segments
    // make 13 vertices a row.
    for (int s = 0; s <= segments; ++s) {
      float lon = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Vec3 p{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
      AddVertex(*m, p * radius,
                {static_cast<float>(s) / static_cast<float>(segments),
                 static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  auto at = [&](int r, int s) { return r * (segments + 1) + s; };
  auto pos = [&](int i) { return m->vertices[static_cast<std::size_t>(i)]; };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      int a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      // At the south pole a and b coincide, and at the north pole c and d do, so the triangle
      // without area is left out there. The defaults give 12 * (2 * 7 - 2) = 144 triangles. With
      // the centre at the origin, the sum of three corners points outwards.
      if (r > 0) AddTriangle(*m, a, b, c, (pos(a) + pos(b) + pos(c)));
      if (r < rings - 1) AddTriangle(*m, a, c, d, (pos(a) + pos(c) + pos(d)));
    }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::MakeCylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  for (int s = 0; s < segments; ++s) {
    float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    Vec3 p0{std::cos(a0) * radius, 0, std::sin(a0) * radius};
    Vec3 p1{std::cos(a1) * radius, 0, std::sin(a1) * radius};
    float u0 = static_cast<float>(s) / static_cast<float>(segments);
    float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
    int a = AddVertex(*m, p0 + Vec3{0, -h, 0}, {u0, 0});
    int b = AddVertex(*m, p1 + Vec3{0, -h, 0}, {u1, 0});
    int c = AddVertex(*m, p1 + Vec3{0, h, 0}, {u1, 1});
    int d = AddVertex(*m, p0 + Vec3{0, h, 0}, {u0, 1});
    Vec3 out = (p0 + p1) * 0.5f;
    AddTriangle(*m, a, b, c, out);
    AddTriangle(*m, a, c, d, out);
    // Caps: fans around the axis.
    int top = AddVertex(*m, {0, h, 0}, {0.5f, 0.5f});
    // The rim is added again for the caps because their uv is a disc: x from -radius to radius
    // becomes 0 to 1.
    int t0 =
        AddVertex(*m, p0 + Vec3{0, h, 0}, {0.5f + p0.x / (2 * radius), 0.5f + p0.z / (2 * radius)});
    int t1 =
        AddVertex(*m, p1 + Vec3{0, h, 0}, {0.5f + p1.x / (2 * radius), 0.5f + p1.z / (2 * radius)});
    AddTriangle(*m, top, t0, t1, Vec3::Up());
    int bottom = AddVertex(*m, {0, -h, 0}, {0.5f, 0.5f});
    int b0 = AddVertex(*m, p0 + Vec3{0, -h, 0},
                       {0.5f + p0.x / (2 * radius), 0.5f + p0.z / (2 * radius)});
    int b1 = AddVertex(*m, p1 + Vec3{0, -h, 0},
                       {0.5f + p1.x / (2 * radius), 0.5f + p1.z / (2 * radius)});
    AddTriangle(*m, bottom, b0, b1, Vec3::Down());
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::MakeQuad(Vec2 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Quad";
  AddFace(*m, {}, Vec3::Back(), {size.x * 0.5f, 0, 0}, {0, size.y * 0.5f, 0});
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Mesh> Mesh::MakePlane(Vec2 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  AddFace(*m, {}, Vec3::Up(), {size.x * 0.5f, 0, 0}, {0, 0, size.y * 0.5f});
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  // Built on the first call and shared afterwards, hence const. The order must follow
  // PrimitiveType, whose value is the index.
  static const std::array<std::shared_ptr<const Mesh>, 5> shared = {
      MakeBox(), MakeSphere(), MakeCylinder(), MakeQuad(), MakePlane()};
  auto i = static_cast<std::size_t>(type);
  // A negative value becomes a huge index, so one comparison catches both ends.
  if (i >= shared.size()) ThrowUnexpectedEnum("PrimitiveType", static_cast<int>(type));
  return shared[i];
}

}  // namespace engine
