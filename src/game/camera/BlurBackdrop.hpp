#pragma once
// The blurred picture behind the modal panels: shown while any of them is open, and the blur
// camera draws only then, so ordinary play pays nothing for it.
#include <memory>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "game/camera/BlurImage.hpp"

namespace vs {

class BlurBackdrop : public engine::Component {
 public:
  engine::Ref<BlurImage> image;  // full screen, under the panels
  engine::Ref<engine::Camera> blurCamera;
  std::shared_ptr<engine::Material> blurMaterial;  // its "_RenTex" is what the image shows
  std::vector<engine::Ref<engine::SceneObject>> panels;

  bool Showing() const;
  void LateUpdate() override;
};

}  // namespace vs
