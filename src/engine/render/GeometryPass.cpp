#include "engine/render/GeometryPass.hpp"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ComponentRegistry.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/OutlineHull.hpp"
#include "engine/render/RenderPass.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

namespace {

// Screen-space triangles this far outside the target are cut down first: a rasteriser working
// in fixed point should never see huge coordinates.
constexpr float kGuard = 2048;

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); }

float Det3(const Mat4& m) {
  return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
         m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
         m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

float MaxAxisScale(const Mat4& m) {
  float sx = Vec3{m.m[0], m.m[1], m.m[2]}.Length();
  float sy = Vec3{m.m[4], m.m[5], m.m[6]}.Length();
  float sz = Vec3{m.m[8], m.m[9], m.m[10]}.Length();
  return std::max({sx, sy, sz});
}

// Which side of a bound a cut keeps.
enum class Keep { AtOrAbove, AtOrBelow };

// One coordinate of a clip vertex, to cut along.
constexpr auto kX = [](const auto& v) { return v.p.x; };
constexpr auto kY = [](const auto& v) { return v.p.y; };
constexpr auto kZ = [](const auto& v) { return v.p.z; };
constexpr auto kU = [](const auto& v) { return v.uv.x; };
constexpr auto kV = [](const auto& v) { return v.uv.y; };

// Cuts the polygon where the coordinate crosses the bound and keeps the side named. A new
// corner lies on the bound, its place and texture coordinates in proportion along the edge.
template <Keep keep, class Vertex, class Coordinate>
int ClipAt(const Vertex* in, int n, Vertex* out, Coordinate coordinate, float bound) {
  auto inside = [&](const Vertex& v) {
    if constexpr (keep == Keep::AtOrAbove)
      return coordinate(v) >= bound;
    else
      return coordinate(v) <= bound;
  };
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Vertex& a = in[i];
    const Vertex& b = in[(i + 1) % n];
    const bool ia = inside(a), ib = inside(b);
    if (ia) out[m++] = a;
    if (ia != ib) {
      const float s = (bound - coordinate(a)) / (coordinate(b) - coordinate(a));
      out[m++] = Vertex{Vec3::Lerp(a.p, b.p, s), a.uv + (b.uv - a.uv) * s};
    }
  }
  return m;
}

// Keeps the part of the polygon with the coordinate within lo..hi; the result is in out, and
// scratch is used on the way.
template <class Vertex, class Coordinate>
int ClipToBand(const Vertex* in, int n, Vertex* scratch, Vertex* out, Coordinate coordinate,
               float lo, float hi) {
  const int m = ClipAt<Keep::AtOrAbove>(in, n, scratch, coordinate, lo);
  return ClipAt<Keep::AtOrBelow>(scratch, m, out, coordinate, hi);
}

}  // namespace

GeometryPass::Stats GeometryPass::Draw(RenderDevice& device, const Camera& camera, int width,
                                       int height, std::span<RenderPass* const> passes) {
  Stats stats;
  const ViewVolume volume = SetUpView(camera, width, height);
  const Lighting lighting = SceneLighting();

  triangles_.clear();
  vertices_.clear();
  kept_.clear();
  for (Renderer* r : ComponentRegistry<Renderer>::Items()) {
    if (!r->IsActiveAndEnabled()) continue;
    int layer = r->Owner().Layer();
    if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) continue;
    const Mesh* mesh = r->GetMesh();
    if (!mesh || mesh->triangles.empty()) continue;

    const Mat4 mv = viewMatrix_ * r->GetTransform().LocalToWorld();
    float centreZ = 0;
    if (!InView(*mesh, mv, volume, centreZ)) continue;
    ++stats.renderers;
    kept_.push_back({r, centreZ});
    Project(device, *r, *mesh, mv, lighting);
  }

  if (!passes.empty()) {
    RenderContext context(*this);
    const RenderingData data{&camera, width, height};
    for (RenderPass* pass : passes) pass->Execute(context, data);
  }

  SortTriangles();
  stats.calls = Flush(device);
  stats.triangles = static_cast<int>(triangles_.size());
  return stats;
}

GeometryPass::ViewVolume GeometryPass::SetUpView(const Camera& camera, int width, int height) {
  width_ = static_cast<float>(width);
  height_ = static_cast<float>(height);
  float f = 1.0f / std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
  float aspect = camera.Aspect();
  focalX_ = f / aspect * width_ * 0.5f;
  focalY_ = f * height_ * 0.5f;
  nearZ_ = std::max(camera.nearClipPlane, 1e-3f);
  farZ_ = camera.farClipPlane;
  focal_ = f;
  viewMatrix_ = camera.WorldToCameraMatrix();

  // Side planes of the view volume (through the camera), for culling whole renderers.
  ViewVolume volume;
  volume.tx = aspect / f;
  volume.ty = 1.0f / f;
  volume.nx = 1.0f / std::sqrt(1 + volume.tx * volume.tx);
  volume.ny = 1.0f / std::sqrt(1 + volume.ty * volume.ty);
  return volume;
}

GeometryPass::Lighting GeometryPass::SceneLighting() const {
  Vec3 lightDir = Light::DefaultDirection();
  Lighting lighting;
  if (const Light* light = Light::Main()) {
    lightDir = light->Direction();
    lighting.color = light->color;
    lighting.intensity = light->intensity;
    lighting.ambient = light->ambient;
  }
  lighting.toLight = -(viewMatrix_.MultiplyVector(lightDir).Normalized());
  return lighting;
}

bool GeometryPass::InView(const Mesh& mesh, const Mat4& mv, const ViewVolume& volume,
                          float& centreZ) const {
  const Vec3 centre = mv.MultiplyPoint3x4((mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f);
  const float radius = ((mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f).Length() * MaxAxisScale(mv);
  centreZ = centre.z;
  if (centre.z + radius < nearZ_ || centre.z - radius > farZ_) return false;
  const float tx = volume.tx, ty = volume.ty, nx = volume.nx, ny = volume.ny;
  if ((centre.x - centre.z * tx) * nx > radius || (-centre.x - centre.z * tx) * nx > radius)
    return false;
  if ((centre.y - centre.z * ty) * ny > radius || (-centre.y - centre.z * ty) * ny > radius)
    return false;
  return true;
}

void GeometryPass::Project(RenderDevice& device, const Renderer& r, const Mesh& mesh,
                           const Mat4& mv, const Lighting& lighting) {
  const Material* mat = r.SharedMaterial().get();
  const Color base = mat ? mat->color : Material::DefaultColor();
  DeviceTexture* texture = nullptr;
  Vec2 uvScale{1, 1}, uvOffset{};
  if (mat && mat->mainTexture && !mesh.uv.empty()) {
    texture = mat->mainTexture->Upload(device);
    uvScale = mat->mainTextureScale;
    uvOffset = {mat->mainTextureOffset.x - std::floor(mat->mainTextureOffset.x),
                mat->mainTextureOffset.y - std::floor(mat->mainTextureOffset.y)};
  }
  const bool lit = !(mat && mat->unlit);
  // Flat: the face's one normal against the light, never darker than the ambient.
  auto shade = [&](Vec3 normal) {
    float k = 1;
    if (lit) {
      float d = std::max(0.0f, Vec3::Dot(normal.Normalized(), lighting.toLight));
      k = lighting.ambient + (1 - lighting.ambient) * d * lighting.intensity;
    }
    return Color32{Channel(base.r * lighting.color.r * k), Channel(base.g * lighting.color.g * k),
                   Channel(base.b * lighting.color.b * k), 255};
  };
  order_ = r.sortingOrder;
  const bool mirrored = Det3(mv) < 0;

  const std::size_t vcount = mesh.vertices.size();
  view_.resize(vcount);
  for (std::size_t i = 0; i < vcount; ++i) view_[i] = mv.MultiplyPoint3x4(mesh.vertices[i]);

  const auto& idx = mesh.triangles;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const std::size_t vi[3] = {static_cast<std::size_t>(idx[t]),
                               static_cast<std::size_t>(idx[t + 1]),
                               static_cast<std::size_t>(idx[t + 2])};
    const Vec3 a = view_[vi[0]], b = view_[vi[1]], c = view_[vi[2]];
    if (a.z < nearZ_ && b.z < nearZ_ && c.z < nearZ_) continue;
    if (a.z > farZ_ && b.z > farZ_ && c.z > farZ_) continue;
    Vec3 n = Vec3::Cross(b - a, c - a);
    if (mirrored) n = -n;
    if (Vec3::Dot(n, a) >= 0) continue;  // facing away

    const Color32 color = shade(n);
    ClipVertex poly[3] = {{a, {}}, {b, {}}, {c, {}}};
    if (texture)
      for (int j = 0; j < 3; ++j) {
        const Vec2 uv = mesh.uv[vi[j]];
        poly[j].uv = {uv.x * uvScale.x + uvOffset.x, 1 - (uv.y * uvScale.y + uvOffset.y)};
      }
    const float depth = (a.z + b.z + c.z) * (1.0f / 3.0f);
    if (texture)
      SubmitTextured(poly, depth, color, texture);
    else
      Submit(poly, 3, depth, color, nullptr);
  }
}

void GeometryPass::SortTriangles() {
  // Far to near within each sorting order.
  std::sort(triangles_.begin(), triangles_.end(), [](const Triangle& x, const Triangle& y) {
    return x.order != y.order ? x.order < y.order : x.depth > y.depth;
  });
  sorted_.resize(triangles_.size() * 3);
  for (std::size_t i = 0; i < triangles_.size(); ++i)
    std::copy_n(vertices_.begin() + triangles_[i].first, 3,
                sorted_.begin() + static_cast<std::ptrdiff_t>(i * 3));
}

int GeometryPass::Flush(RenderDevice& device) {
  // One run of sorted triangles a texture.
  runs_.clear();
  std::size_t start = 0;
  while (start < triangles_.size()) {
    DeviceTexture* tex = triangles_[start].texture;
    std::size_t end = start + 1;
    while (end < triangles_.size() && triangles_[end].texture == tex) ++end;
    runs_.push_back({start * 3, (end - start) * 3, tex});
    start = end;
  }
  return device.DrawGeometry(sorted_, runs_);
}

void GeometryPass::DrawRenderers(std::string_view pass, const FilteringSettings& filtering) {
  for (const Kept& k : kept_) {
    const Renderer& r = *k.renderer;
    const Material* mat = r.SharedMaterial().get();
    if (!mat || !mat->HasPass(pass)) continue;
    const int layer = r.Owner().Layer();
    if (layer >= 0 && layer < 32 && !(filtering.layerMask & (1u << layer))) continue;
    if (r.sortingOrder < filtering.minSortingOrder || r.sortingOrder > filtering.maxSortingOrder)
      continue;
    // "Outline" is the only extra pass a material can carry.
    DrawOutline(k);
  }
}

void GeometryPass::DrawOutline(const Kept& k) {
  const Renderer& r = *k.renderer;
  const Material& mat = *r.SharedMaterial();
  const Mesh* mesh = r.GetMesh();
  const OutlineHull& hull = mesh->Hull();
  const Mat4 mv = viewMatrix_ * r.GetTransform().LocalToWorld();

  // Normals go through the inverse transpose; the cofactors give its direction (flipped for a
  // mirrored transform), and each corner's direction is normalised below anyway.
  auto cof = [&](int r0, int c0) {
    const int r1 = (r0 + 1) % 3, r2 = (r0 + 2) % 3, c1 = (c0 + 1) % 3, c2 = (c0 + 2) % 3;
    return mv.At(r1, c1) * mv.At(r2, c2) - mv.At(r1, c2) * mv.At(r2, c1);
  };
  float n[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) n[i][j] = cof(i, j);
  const bool mirrored = Det3(mv) < 0;
  const float sign = mirrored ? -1.0f : 1.0f;
  auto toView = [&](Vec3 v) {
    return Vec3{n[0][0] * v.x + n[0][1] * v.y + n[0][2] * v.z,
                n[1][0] * v.x + n[1][1] * v.y + n[1][2] * v.z,
                n[2][0] * v.x + n[2][1] * v.y + n[2][2] * v.z} *
           sign;
  };

  // The same width in pixels near and far: a pixel at the renderer's distance is this wide.
  const float thickness = mat.outlineWidth / static_cast<float>(Screen::kHeight) * 2.0f / focal_ *
                          std::max(k.centreZ, nearZ_);
  // Each corner moves so every face meeting there moves out by the thickness: with m the mean
  // of the corner's unit normals, m / |m|^2 does that exactly for a box's corner or edge and
  // comes to the normal itself on a smooth surface. Sharp tips are held back.
  const int corners = hull.CornerCount();
  push_.resize(static_cast<std::size_t>(corners));
  for (int c = 0; c < corners; ++c) {
    Vec3 m{};
    const int first = hull.firstNormal[static_cast<std::size_t>(c)];
    const int last = hull.firstNormal[static_cast<std::size_t>(c) + 1];
    for (int i = first; i < last; ++i)
      m = m + toView(hull.normals[static_cast<std::size_t>(i)]).Normalized();
    if (last > first) m = m * (1.0f / static_cast<float>(last - first));
    push_[static_cast<std::size_t>(c)] = m * (thickness / std::max(m.SqrLength(), 0.3f));
  }
  const std::size_t vcount = mesh->vertices.size();
  view_.resize(vcount);
  float farthest = nearZ_;
  for (std::size_t i = 0; i < vcount; ++i) {
    const Vec3 p = mv.MultiplyPoint3x4(mesh->vertices[i]);
    farthest = std::max(farthest, p.z);
    view_[i] = p + push_[static_cast<std::size_t>(hull.corner[i])];
  }

  order_ = r.sortingOrder;
  const Color32 color{Channel(mat.outlineColor.r), Channel(mat.outlineColor.g),
                      Channel(mat.outlineColor.b), 255};
  // Just behind the renderer's farthest corner: every face of its own covers the shell but its
  // rim, and neighbours overlapping it on screen still sort by where they really are.
  const float depth = farthest + 1e-3f;
  const auto& idx = mesh->triangles;
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec3 a = view_[static_cast<std::size_t>(idx[t])],
               b = view_[static_cast<std::size_t>(idx[t + 1])],
               c = view_[static_cast<std::size_t>(idx[t + 2])];
    if (a.z < nearZ_ && b.z < nearZ_ && c.z < nearZ_) continue;
    if (a.z > farZ_ && b.z > farZ_ && c.z > farZ_) continue;
    Vec3 nrm = Vec3::Cross(b - a, c - a);
    if (mirrored) nrm = -nrm;
    if (Vec3::Dot(nrm, a) <= 0) continue;  // the shell shows only its inside
    ClipVertex poly[3] = {{a, {}}, {b, {}}, {c, {}}};
    Submit(poly, 3, depth, color, nullptr);
  }
}

void GeometryPass::Submit(const ClipVertex* poly, int count, float depth, Color32 color,
                          DeviceTexture* texture) {
  bool allFront = true;
  for (int i = 0; i < count; ++i) allFront = allFront && poly[i].p.z >= nearZ_;
  if (allFront) {
    Emit(poly, count, depth, color, texture);
    return;
  }
  ClipVertex clipped[kMaxPolygon];
  const int m = ClipAt<Keep::AtOrAbove>(poly, count, clipped, kZ, nearZ_);
  if (m >= 3) Emit(clipped, m, depth, color, texture);
}

void GeometryPass::SubmitTextured(const ClipVertex* tri, float depth, Color32 color,
                                  DeviceTexture* texture) {
  // Texture coordinates must stay inside 0..1, and an offset or a scale takes them out:
  // cut the triangle at every whole coordinate and bring each piece back into 0..1.
  float minU = std::min({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x});
  float maxU = std::max({tri[0].uv.x, tri[1].uv.x, tri[2].uv.x});
  float minV = std::min({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y});
  float maxV = std::max({tri[0].uv.y, tri[1].uv.y, tri[2].uv.y});
  int u0 = static_cast<int>(std::floor(minU)),
      u1 = std::max(u0 + 1, static_cast<int>(std::ceil(maxU)));
  int v0 = static_cast<int>(std::floor(minV)),
      v1 = std::max(v0 + 1, static_cast<int>(std::ceil(maxV)));
  auto shifted = [](ClipVertex* poly, int n, float du, float dv) {
    for (int i = 0; i < n; ++i)
      poly[i].uv = {Clamp01(poly[i].uv.x - du), Clamp01(poly[i].uv.y - dv)};
  };
  if ((u1 - u0) * (v1 - v0) > 64) {
    // Tiled too finely to cut: stretch it once instead.
    ClipVertex copy[3] = {tri[0], tri[1], tri[2]};
    for (auto& v : copy) v.uv = {InverseLerp(minU, maxU, v.uv.x), InverseLerp(minV, maxV, v.uv.y)};
    Submit(copy, 3, depth, color, texture);
    return;
  }
  for (int ku = u0; ku < u1; ++ku) {
    const float lo = static_cast<float>(ku);
    ClipVertex a[kMaxPolygon], b[kMaxPolygon];
    const int n = ClipToBand(tri, 3, a, b, kU, lo, lo + 1);
    if (n < 3) continue;
    for (int kv = v0; kv < v1; ++kv) {
      const float vlo = static_cast<float>(kv);
      ClipVertex c[kMaxPolygon], d[kMaxPolygon];
      const int m = ClipToBand(b, n, c, d, kV, vlo, vlo + 1);
      if (m < 3) continue;
      shifted(d, m, lo, vlo);
      Submit(d, m, depth, color, texture);
    }
  }
}

void GeometryPass::Emit(const ClipVertex* poly, int count, float depth, Color32 color,
                        DeviceTexture* texture) {
  ClipVertex screen[kMaxPolygon];
  bool outside = false;
  for (int i = 0; i < count; ++i) {
    const Vec3& v = poly[i].p;
    float inv = 1.0f / v.z;
    screen[i].p = {width_ * 0.5f + v.x * inv * focalX_, height_ * 0.5f - v.y * inv * focalY_, v.z};
    screen[i].uv = poly[i].uv;
    const Vec3& s = screen[i].p;
    outside = outside || s.x < -kGuard || s.x > width_ + kGuard || s.y < -kGuard ||
              s.y > height_ + kGuard;
  }
  // Wholly off one edge of the target: nothing to draw.
  auto allBeyond = [&](auto test) {
    for (int i = 0; i < count; ++i)
      if (!test(screen[i].p)) return false;
    return true;
  };
  if (allBeyond([](const Vec3& s) { return s.x < 0; }) ||
      allBeyond([this](const Vec3& s) { return s.x > width_; }) ||
      allBeyond([](const Vec3& s) { return s.y < 0; }) ||
      allBeyond([this](const Vec3& s) { return s.y > height_; }))
    return;

  const ClipVertex* out = screen;
  ClipVertex bufA[kMaxPolygon], bufB[kMaxPolygon];
  if (outside) {
    // Cut against a band around the target, one edge at a time.
    int m = ClipToBand(screen, count, bufA, bufB, kX, -kGuard, width_ + kGuard);
    m = ClipToBand(bufB, m, bufA, bufB, kY, -kGuard, height_ + kGuard);
    if (m < 3) return;
    out = bufB;
    count = m;
  }
  EmitFan(out, count, depth, color, texture);
}

void GeometryPass::EmitFan(const ClipVertex* poly, int count, float depth, Color32 color,
                           DeviceTexture* texture) {
  for (int i = 1; i + 1 < count; ++i) {
    triangles_.push_back({order_, depth, static_cast<int>(vertices_.size()), texture});
    for (const ClipVertex* v : {&poly[0], &poly[i], &poly[i + 1]})
      vertices_.push_back(
          Vertex{Vec2{v->p.x, v->p.y}, color, Vec2{Clamp01(v->uv.x), Clamp01(v->uv.y)}});
  }
}

}  // namespace engine
