#pragma once
// A scene's UI event system. The engine's event system routes the presses; this component is
// the scene's claim on it, so a scene can tell whose event system is current and switch it on
// only once the scene is ready. The first one enabled becomes current unless one is made
// current by hand.
#include "engine/Component.hpp"

namespace engine::input {

class UiEventSystem : public Component {
 public:
  // Null when none is enabled.
  static UiEventSystem* Current();
  static void SetCurrent(UiEventSystem* eventSystem);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::input
