#pragma once
// What the engine and the services ask of the machine they run on, one small interface each.
// A platform (one folder under src/platform/) fills every member in; the composition root picks
// the platform and hands it over (engine::platform::Use). Nothing else knows which one runs.
#include <memory>

#include "engine/platform/AudioOutput.hpp"
#include "engine/platform/CalendarClock.hpp"
#include "engine/platform/ControllerRumble.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/KeyedHash.hpp"
#include "engine/platform/NotificationCenter.hpp"
#include "engine/platform/SystemShell.hpp"

namespace engine {

struct Platform {
  // ---- services: sound out, HTTP, notifications, calendar and zone, HMAC, links and folders,
  // rumble. A member left empty answers with the engine's null stand-in (see CurrentPlatform.hpp).
  std::shared_ptr<AudioOutput> audio;
  std::shared_ptr<HttpClient> http;
  std::shared_ptr<NotificationCenter> notifications;
  std::shared_ptr<CalendarClock> calendar;
  std::shared_ptr<KeyedHash> hash;
  std::shared_ptr<SystemShell> shell;
  std::shared_ptr<ControllerRumble> rumble;
};

}  // namespace engine
