/*
 * Makes a window's instance and keeps it hidden until ChangeState(true) shows it.
 */
#include "ui/TovuUiWindow.hpp"

#include "engine/JsonFields.hpp"

namespace tovu {

void TovuUiWindow::Init(engine::Transform* parent) {
  engine::SceneObject* window = engine::Engine::Get().Instantiate(windowTemplate, parent);
  initWindow = window;
  if (window) window->SetActive(false);
}

void TovuUiWindow::ChangeState(bool state) {
  // Skips a window whose Init has not run or whose instance is gone.
  if (initWindow) initWindow->SetActive(state);
}

void from_json(const nlohmann::json& j, TovuUiWindow& window) {
  engine::json::Required(j, "windowTemplate", window.windowTemplate.name);
}

}  // namespace tovu
