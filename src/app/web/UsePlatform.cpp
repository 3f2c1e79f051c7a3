// The browser's build of the composition root: the machine is the page's. (The desktop's build
// has its own in app/desktop/; the build takes the one its platform has.)
#include "app/CompositionRoot.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "platform/web/WebPlatform.hpp"

namespace app {

void UsePlatform() {
  if (engine::platform::Installed()) return;
  engine::platform::Use(web::MakePlatform());
}

}  // namespace app
