/*
 * Makes the game scene's materials and meshes and hangs them on objects. Materials and merged
 * meshes are kept in static maps keyed by name, and the prism in a static of its own, so a
 * repeated request returns the same shared object. The colour helpers give SharedMaterial a
 * different name prefix each, which keeps the plain, glowing and outlined versions of a colour
 * apart.
 */
#include "content/game/GameLook.hpp"

#include <map>

#include "engine/Engine.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace content::game {

using namespace engine;

std::shared_ptr<Material> SharedMaterial(const std::string& name, Color color, bool unlit) {
  // Materials hold no engine state, so one set serves every run of the engine.
  static std::map<std::string, std::shared_ptr<Material>> kept;
  // The name alone is the key: colour and unlit count only on the first call, and a later call
  // with the same name and another colour gets the first material back.
  auto& m = kept[name];
  if (!m) {
    m = std::make_shared<Material>(color, name);
    m->unlit = unlit;
  }
  return m;
}

std::shared_ptr<Material> ColorMaterial(vs::VSColor color) {
  return SharedMaterial(std::string("Lane ") + std::string(vs::VSColorName(color)),
                        vs::VSColorValue(color));
}

std::shared_ptr<Material> GlowMaterial(vs::VSColor color) {
  // A 15% step towards white: a channel of 0.4 becomes 0.4 + 0.15 * 0.6 = 0.49.
  const Color c = Color::Lerp(vs::VSColorValue(color), Color::White(), 0.15f);
  return SharedMaterial(std::string("Glow ") + std::string(vs::VSColorName(color)), c, true);
}

std::shared_ptr<Material> WithOutline(std::shared_ptr<Material> material) {
  // Changes the material itself, not a copy, so passing a ColorMaterial here would outline the
  // portals too. OutlinedColorMaterial avoids that with a name of its own.
  material->outline = true;
  material->outlineColor = palette::kOutline;
  material->outlineWidth = 4;
  return material;
}

std::shared_ptr<Material> OutlinedColorMaterial(vs::VSColor color) {
  return WithOutline(SharedMaterial(std::string("Outlined ") + std::string(vs::VSColorName(color)),
                                    vs::VSColorValue(color)));
}

std::shared_ptr<const Mesh> PrismMesh() {
  static std::shared_ptr<const Mesh> prism = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "Prism";
    // An upright triangle (apex up) 1 wide and 1 high, extruded 1 along z, centred.
    const Vec3 corners[3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}};
    // The mean of the three corners: y = (-0.5 - 0.5 + 0.5) / 3 = -1/6.
    const Vec3 centre{0, -1.0f / 6.0f, 0};
    auto add = [&](Vec3 a, Vec3 b, Vec3 c) {
      const int i = static_cast<int>(m->vertices.size());
      m->vertices.insert(m->vertices.end(), {a, b, c});
      m->uv.insert(m->uv.end(), {Vec2{0, 0}, Vec2{1, 0}, Vec2{0.5f, 1}});
      // Every face of a convex shape faces away from its centre.
      const Vec3 n = Vec3::Cross(b - a, c - a);
      // For the front cap n is (0, 0, 1) but out is (0, 0, -0.5): the dot product is negative, so
      // two indices swap and the winding turns outward. Corners can therefore be given in either
      // order.
      const Vec3 out = (a + b + c) * (1.0f / 3.0f) - centre;
      if (Vec3::Dot(n, out) < 0)
        m->triangles.insert(m->triangles.end(), {i, i + 2, i + 1});
      else
        m->triangles.insert(m->triangles.end(), {i, i + 1, i + 2});
    };
    const Vec3 front{0, 0, -0.5f}, back{0, 0, 0.5f};
    add(corners[0] + front, corners[1] + front, corners[2] + front);
    add(corners[0] + back, corners[1] + back, corners[2] + back);
    for (int e = 0; e < 3; ++e) {
      const Vec3 a = corners[e], b = corners[(e + 1) % 3];
      add(a + front, b + front, b + back);
      add(a + front, b + back, a + back);
    }
    m->RecalculateBounds();
    return m;
  }();
  return prism;
}

std::shared_ptr<const Mesh> MergedBoxes(const std::string& name,
                                        std::initializer_list<BoxPart> parts) {
  // Naming the vector type picks the other overload; passing parts on as it is would call this one
  // again without end.
  return MergedBoxes(name, std::vector<BoxPart>(parts));
}

std::shared_ptr<const Mesh> MergedBoxes(const std::string& name,
                                        const std::vector<BoxPart>& parts) {
  static std::map<std::string, std::shared_ptr<const Mesh>> kept;
  auto& mesh = kept[name];
  // Parts are read only the first time a name is seen, so a different shape needs a different
  // name.
  if (mesh) return mesh;
  auto m = std::make_shared<Mesh>();
  m->name = name;
  for (const BoxPart& part : parts) {
    const auto box = Mesh::MakeBox(part.size);
    // Taken before this box's vertices go in: its indices count from 0, so each is shifted by the
    // number of vertices already there.
    const int base = static_cast<int>(m->vertices.size());
    for (const Vec3& v : box->vertices) m->vertices.push_back(part.centre + part.rotation * v);
    m->uv.insert(m->uv.end(), box->uv.begin(), box->uv.end());
    for (int i : box->triangles) m->triangles.push_back(base + i);
  }
  m->RecalculateBounds();
  mesh = std::move(m);
  return mesh;
}

std::shared_ptr<const Mesh> ShapeMesh(vs::VSColor color) {
  switch (vs::VSColorSymbolOf(color)) {
    case vs::VSColorSymbol::Circle:
      return Mesh::Primitive(PrimitiveType::Sphere);
    case vs::VSColorSymbol::Triangle:
      return PrismMesh();
    case vs::VSColorSymbol::Square:
      return Mesh::Primitive(PrimitiveType::Box);
  }
  // Reached only by a symbol outside the three cases, which gets a cube.
  return Mesh::Primitive(PrimitiveType::Box);
}

SceneObject& Part(Transform& parent, const std::string& name, std::shared_ptr<const Mesh> mesh,
                  Vec3 position, Vec3 scale, std::shared_ptr<Material> material, int sortingOrder) {
  SceneObject& o = Engine::Get().CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(position);
  o.GetTransform().SetLocalScale(scale);
  o.AddComponent<MeshFilter>(std::move(mesh));
  o.AddComponent<MeshRenderer>(std::move(material))->sortingOrder = sortingOrder;
  return o;
}

SceneObject& Part(Transform& parent, const std::string& name, PrimitiveType type, Vec3 position,
                  Vec3 scale, std::shared_ptr<Material> material, int sortingOrder) {
  return Part(parent, name, Mesh::Primitive(type), position, scale, std::move(material),
              sortingOrder);
}

ui::WorldText& Label3D(SceneObject& o, const std::string& text, Vec3 offset, float characterSize,
                       Color color) {
  // The label goes on the object itself, not on a child, so a second call adds another WorldText
  // to it.
  auto* label = o.AddComponent<ui::WorldText>(text);
  label->offset = offset;
  label->characterSize = characterSize;
  label->color = color;
  return *label;
}

}  // namespace content::game
