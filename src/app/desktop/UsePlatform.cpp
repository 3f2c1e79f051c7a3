// The desktop's build of the composition root: the machine is the desktop's. (The browser's build
// has its own in app/web/; the build takes the one its platform has.)
#include <functional>
#include <utility>

#include "app/CompositionRoot.hpp"
#include "core/LmMainThreadDispatcher.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "platform/desktop/DesktopPlatform.hpp"

namespace app {

void UsePlatform() {
  if (engine::platform::Installed()) return;  // the tests' own stays
  engine::platform::Use(desktop::MakePlatform([](std::function<void()> action) {
    tovu::LmMainThreadDispatcher::Enqueue(std::move(action));
  }));
}

}  // namespace app
