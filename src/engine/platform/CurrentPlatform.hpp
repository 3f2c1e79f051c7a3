#pragma once
// The platform this process runs on. The composition root installs it once at start-up (the
// tests' environment does the same); a machine fact such as the calendar or the browser is
// the same for every engine a process runs, so it is kept here rather than in one engine.
// Until a platform is installed, and for any member it leaves empty, the accessors answer with
// the engine's null stand-ins: no sound device, no network, no notification service, UTC as the
// local zone, no HMAC (it throws), links refused, no folders, no rumble; background jobs each run
// on a thread of their own.
#include "engine/platform/Platform.hpp"

namespace engine::platform {

// Any thread may read; install before other threads start (the composition root does).
void Use(Platform platform);
const Platform& Current();
// A platform was installed (an empty one counts).
bool Installed();

AudioOutput& Audio();
HttpClient& Http();
NotificationCenter& Notifications();
CalendarClock& Calendar();
KeyedHash& Hash();
SystemShell& Shell();
ControllerRumble& Rumble();
BackgroundWork& Background();

}  // namespace engine::platform
