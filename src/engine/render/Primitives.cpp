/*
 * Assembles a scene object around a shared primitive mesh, so objects of one type reuse the same
 * vertices.
 */
#include "engine/render/Primitives.hpp"

#include "engine/Engine.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"

namespace engine {

SceneObject& CreatePrimitive(PrimitiveType type, std::string name, Transform* parent,
                             std::shared_ptr<Material> material) {
  auto mesh = Mesh::Primitive(type);
  // Must come before the name is moved; a box falls back to "Box".
  if (name.empty()) name = mesh->name;
  SceneObject& o = Engine::Get().CreateObject(std::move(name), parent);
  o.AddComponent<MeshFilter>(mesh);
  o.AddComponent<MeshRenderer>(std::move(material));
  return o;
}

}  // namespace engine
