#include "engine/Engine.hpp"
#include "engine/platform/Window.hpp"

namespace engine {

void DeliverWindowEvent(WindowEvent event) {
  if (!Engine::Exists()) return;
  switch (event) {
    case WindowEvent::FocusLost:
    case WindowEvent::Minimised:
      Engine::Get().NotifyPause(true);
      break;
    case WindowEvent::FocusGained:
    case WindowEvent::Restored:
      Engine::Get().NotifyPause(false);
      break;
    case WindowEvent::CloseRequested:
      Engine::Get().RequestQuit();
      break;
  }
}

}  // namespace engine
