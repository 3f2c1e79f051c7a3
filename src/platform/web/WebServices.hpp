#pragma once
// The page's services, each through what the browser offers: sound through OpenAL (on the
// browser's Web Audio), the calendar and zone from `Date` and `Intl`, links opened with
// `window.open`, vibration for the haptics, notifications through the Notification API, HMAC by
// the bundled hash.js.
#include "engine/platform/Platform.hpp"

namespace web {

void AddServices(engine::Platform& platform);

}  // namespace web
