#pragma once
// Makes a still surface read as flowing water by scrolling its texture along v.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/render/Renderer.hpp"

namespace vs {

class ImitationWater : public engine::Component {
 public:
  bool isImitation = true;
  float speed = 0.5f;  // texture units per second
  engine::Ref<engine::Renderer> renderer;

  void Start() override;
  void Update() override;
};

}  // namespace vs
