#pragma once
// What the engine and the services ask of the machine they run on, one small interface each.
// A platform (one folder under src/platform/) fills the members in; the composition root picks
// the platform and installs it for the process (engine::platform::Use, CurrentPlatform.hpp).
// Nothing else knows which one runs. A member left empty is a part this run does without.
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/platform/AudioOutput.hpp"
#include "engine/platform/BackgroundWork.hpp"
#include "engine/platform/CalendarClock.hpp"
#include "engine/platform/ControllerRumble.hpp"
#include "engine/platform/Display.hpp"
#include "engine/platform/HttpClient.hpp"
#include "engine/platform/ImageCodec.hpp"
#include "engine/platform/KeyedHash.hpp"
#include "engine/platform/NotificationCenter.hpp"
#include "engine/platform/StoreStorage.hpp"
#include "engine/platform/SystemShell.hpp"
#include "engine/platform/TextRasteriser.hpp"

namespace engine {

struct Platform {
  // ---- the window, drawing, text, images and input: no display means nothing is drawn, no
  // text rasteriser means texts measure and draw nothing, no image codec means no image file
  // is read or written.
  std::shared_ptr<Display> display;
  std::shared_ptr<TextRasteriser> text;
  std::shared_ptr<ImageCodec> images;

  // ---- services: sound out, HTTP, notifications, calendar and zone, HMAC, links and folders,
  // rumble. A member left empty answers with the engine's null stand-in (see CurrentPlatform.hpp).
  std::shared_ptr<AudioOutput> audio;
  std::shared_ptr<HttpClient> http;
  std::shared_ptr<NotificationCenter> notifications;
  std::shared_ptr<CalendarClock> calendar;
  std::shared_ptr<KeyedHash> hash;
  std::shared_ptr<SystemShell> shell;
  std::shared_ptr<ControllerRumble> rumble;
  // ---- threads for the work beside the main thread: empty means a thread for each job.
  std::shared_ptr<BackgroundWork> background;

  // ---- the player's saves: the key/value store's storage for a store file, made on demand
  // (empty: nothing is kept; the store plays on in memory and says so).
  std::function<std::unique_ptr<platform::StoreStorage>(const std::filesystem::path& file)> storage;
};

}  // namespace engine
