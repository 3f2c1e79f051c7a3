#pragma once
// A scene object showing a primitive mesh: a MeshFilter and a MeshRenderer, nothing else
// (colliders are added by whoever needs them).
#include <memory>
#include <string>

#include "engine/SceneObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"

namespace engine {

SceneObject& CreatePrimitive(PrimitiveType type, std::string name = {}, Transform* parent = nullptr,
                             std::shared_ptr<Material> material = nullptr);

}  // namespace engine
