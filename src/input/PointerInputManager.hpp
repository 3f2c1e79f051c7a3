#pragma once
// Listens to the "point" action and turns its samples into Pressed, Dragged and Released, each
// with the input event's time stamp. One dragging flag serves every pointer: a second finger
// landing while the first is down is reported as a drag, and the first release ends dragging
// for all.
#include <memory>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "input/PointerControls.hpp"
#include "input/PointerInput.hpp"

namespace tovu {

class PointerInputManager : public engine::Component {
 public:
  // Which control schemes count; call SyncBindingMask() after changing them.
  bool m_UseMouse = true;
  bool m_UsePen = true;
  bool m_UseTouch = true;

  engine::Event<const PointerInput&, double> Pressed;
  engine::Event<const PointerInput&, double> Dragged;
  engine::Event<const PointerInput&, double> Released;

  // All three schemes: no mask; otherwise only the bindings of the chosen groups.
  void SyncBindingMask();

  // Null before the component is created in its scene.
  PointerControls* Controls() const { return m_Controls.get(); }
  bool Dragging() const { return m_Dragging; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAction(const engine::input::CallbackContext& context);

  std::unique_ptr<PointerControls> m_Controls;
  bool m_Dragging = false;
};

}  // namespace tovu
