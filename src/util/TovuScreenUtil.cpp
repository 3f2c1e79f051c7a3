/*
 * Takes a picture of the screen or of one camera and passes it to a callback. The screen overloads
 * start a routine that captures and, if asked, shrinks the picture; the camera overload instead
 * hands its request to a component on a new object.
 */
#include "util/TovuScreenUtil.hpp"

#include <algorithm>
#include <utility>

#include "core/TovuRoutine.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Waits.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "util/CameraScreenshot.hpp"
#include "util/TovuIconManager.hpp"

namespace tovu {

namespace {

// Both parameters are held by value because the routine goes on after its caller has returned.
engine::Routine ScreenCaptureRoutine(int maxSize, TovuScreenUtil::Callback callback) {
  co_await engine::wait::EndOfFrame();
  std::shared_ptr<engine::Texture2D> picture;
  engine::RenderSystem* render = engine::RenderSystem::Current();
  if (render && render->Draws()) picture = render->CaptureScreen();
  if (!picture) {
    engine::Log::Warning("Screenshot: this run draws nothing; no picture taken");
  } else {
    const int larger = std::max(picture->Width(), picture->Height());
    // Only ever shrinks: 1920 x 1080 with maxSize 960 gives a factor of 960 / 1920 = 0.5.
    if (maxSize > 0 && larger > maxSize)
      picture =
          TovuIconManager::ResizeTexture(*picture, TovuIconManager::ImageFilterMode::Nearest,
                                         static_cast<float>(maxSize) / static_cast<float>(larger));
  }
  // Calling an empty std::function would throw, hence the test.
  if (callback) callback(std::move(picture));
}

}  // namespace

engine::RoutineHandle TovuScreenUtil::TakeScreenshot(Callback callback) {
  return TakeScreenshot(0, std::move(callback));
}

engine::RoutineHandle TovuScreenUtil::TakeScreenshot(int maxSize, Callback callback) {
  return TovuRoutine::Start(ScreenCaptureRoutine(maxSize, std::move(callback)));
}

void TovuScreenUtil::TakeScreenshot(engine::Camera& camera, Callback callback) {
  engine::SceneObject& object = engine::CreateObject("LmScreenshot");
  auto* shot = object.AddComponent<CameraScreenshot>();
  // Only the address is kept, so the camera must still exist when the picture is taken.
  shot->m_camera = &camera;
  shot->m_callback = std::move(callback);
  shot->resWidth = engine::Screen::Width();
  shot->resHeight = engine::Screen::Height();
}

}  // namespace tovu
