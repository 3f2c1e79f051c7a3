#pragma once
// The desktop's side of the services seam: sound by SDL, HTTP by cpp-httplib, notifications on
// the session bus, the calendar and zones by the date library, HMAC by OpenSSL, links and
// folders by SDL, rumble on an SDL game controller.
#include <functional>

#include "engine/platform/Platform.hpp"

namespace desktop {

using PostToMainThread = std::function<void(std::function<void()>)>;

// Fills those members of `platform` with the desktop's. `post` hands what the notification
// service answered to the main thread, where it is logged; empty: logged where it comes.
void AddServices(engine::Platform& platform, PostToMainThread post = {});

}  // namespace desktop
