#pragma once
// One number of the multiplication bar: a tile with its value written over it, dull until the
// flying boss reaches it, then lit with a burst.
#include <memory>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/WorldText.hpp"

namespace vs {

class ZRScoreObject : public engine::Component {
 public:
  engine::Ref<engine::ui::WorldText> text;
  bool isEnabled = false;  // nothing sets it: lit objects are lit again each frame
  engine::Ref<engine::Renderer> meshRenderer;
  std::shared_ptr<engine::Material> defaultMaterial;
  std::shared_ptr<engine::Material> selectMaterial;
  engine::Ref<engine::SceneObject> particleObject;  // shown while lit
  float currentValue = 0;

  // Shows the value ("0.0") and keeps it.
  void Init(float value);
  // Lit: the select material, the burst, and the battle's multiplier becomes this value.
  void EnabledScore();
  void ResetScore();
};

}  // namespace vs
