/*
 * Sends the point action's performed and canceled callbacks to one handler, which gives mouse and
 * pen samples their fixed ids and sorts all samples into press, drag or release by contact and the
 * dragging flag. Awake builds the controls that enabling, disabling and masking then act on;
 * before it, those three do nothing.
 */
#include "input/PointerInputManager.hpp"

#include <string>
#include <vector>

#include "input/Helpers.hpp"

namespace tovu {

namespace {
using Handler = engine::Delegate<void(const engine::input::CallbackContext&)>;
}

void PointerInputManager::Awake() {
  m_Controls = std::make_unique<PointerControls>();
  auto& point = m_Controls->pointer.point;
  point.performed += Handler::Bind<&PointerInputManager::OnAction>(this);
  // Cancels can share the handler because the sample's Contact, not the callback's phase, decides
  // which event is raised.
  point.canceled += Handler::Bind<&PointerInputManager::OnAction>(this);
  SyncBindingMask();
}

void PointerInputManager::OnEnable() {
  if (m_Controls) m_Controls->Enable();
}

void PointerInputManager::OnDisable() {
  if (m_Controls) m_Controls->Disable();
}

void PointerInputManager::SyncBindingMask() {
  if (!m_Controls) return;
  if (m_UseMouse && m_UsePen && m_UseTouch) {
    m_Controls->SetBindingMask(std::nullopt);
    return;
  }
  std::vector<std::string> groups{m_UseMouse ? "Mouse" : "", m_UsePen ? "Pen" : "",
                                  m_UseTouch ? "Touch" : ""};
  m_Controls->SetBindingMask(engine::input::InputBinding::MaskByGroups(groups));
}

void PointerInputManager::OnAction(const engine::input::CallbackContext& context) {
  engine::InputDevice* device = context.Device();
  PointerInput sample = context.ReadValue<PointerInput>();
  // The mouse and the pen have no touch id of their own.
  if (device && device->Kind() == engine::DeviceKind::Mouse)
    sample.InputId = Helpers::LeftMouseInputId;
  else if (device && device->Kind() == engine::DeviceKind::Pen)
    sample.InputId = Helpers::PenInputId;
  const double time = context.Time();
  if (sample.Contact) {
    if (m_Dragging) {
      Dragged.Invoke(sample, time);
    } else {
      // Set before the event, so a listener that asks Dragging() during the press already gets
      // true.
      m_Dragging = true;
      Pressed.Invoke(sample, time);
    }
  } else {
    m_Dragging = false;
    Released.Invoke(sample, time);
  }
}

}  // namespace tovu
