#include "platform/desktop/DesktopServices.hpp"

#include <memory>
#include <utility>

#include "platform/desktop/DateCalendarClock.hpp"
#include "platform/desktop/DbusNotificationPresenter.hpp"
#include "platform/desktop/HttplibClient.hpp"
#include "platform/desktop/OpensslKeyedHash.hpp"
#include "platform/desktop/SdlAudioOutput.hpp"
#include "platform/desktop/SdlControllerRumble.hpp"
#include "platform/desktop/SdlSystemShell.hpp"

namespace desktop {

void AddServices(engine::Platform& platform, PostToMainThread post) {
  platform.audio = std::make_shared<SdlAudioOutput>();
  platform.http = std::make_shared<HttplibClient>();
  platform.notifications = std::make_shared<DbusNotificationPresenter>("", std::move(post));
  platform.calendar = std::make_shared<DateCalendarClock>();
  platform.hash = std::make_shared<OpensslKeyedHash>();
  platform.shell = std::make_shared<SdlSystemShell>();
  platform.rumble = std::make_shared<SdlControllerRumble>();
}

}  // namespace desktop
