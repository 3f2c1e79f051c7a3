#pragma once
// Removes its object whenever it is enabled: editor-only helpers never reach a running scene.
#include "engine/Component.hpp"
#include "engine/Engine.hpp"

namespace tovu {

class TovuDestroyOnStart : public engine::Component {
 public:
  void OnEnable() override { engine::Engine::Get().Destroy(Owner()); }
};

}  // namespace tovu
