#include "monetisation/TovuAndroidExit.hpp"

#include "engine/Application.hpp"
#include "engine/input/InputSystem.hpp"

namespace tovu {

void TovuAndroidExit::Update() {
  if (engine::Application::Platform() != engine::RuntimePlatform::Android) return;
  auto* input = engine::InputSystem::Current();
  if (input && input->GetKeyDown(engine::Key::Escape)) engine::Application::Quit();
}

}  // namespace tovu
