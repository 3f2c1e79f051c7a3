#pragma once
// Gives the blur camera a texture of its own to draw into and hands it to the blur material,
// on its first frame. The texture's size then follows the screen (BlurTextureSize).
#include <memory>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"

namespace vs {

class VSBlur : public engine::Component {
 public:
  engine::Ref<engine::Camera> blurCamera;
  std::shared_ptr<engine::Material> blurMaterial;

  void Start() override;
};

}  // namespace vs
