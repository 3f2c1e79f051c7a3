/*
 * Draws one camera into a temporary texture, reads the pixels back and passes the picture to the
 * callback. Where nothing can be drawn it logs a warning, and the callback still runs, with null.
 */
#include "util/CameraScreenshot.hpp"

#include <utility>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTexture.hpp"

namespace tovu {

void CameraScreenshot::LateUpdate() {
  if (taken_) return;
  // Set first, so a further LateUpdate on this object does nothing.
  taken_ = true;
  std::shared_ptr<engine::Texture2D> picture;
  engine::RenderSystem* render = engine::RenderSystem::Current();
  if (!m_camera) {
    engine::Log::Warning("LmScreenshot: the camera is gone; no picture taken");
  } else if (!render || !render->Draws()) {
    engine::Log::Warning("LmScreenshot: this run draws nothing; no picture taken");
  } else {
    engine::Camera& camera = *m_camera;
    auto target = std::make_shared<engine::RenderTexture>(resWidth, resHeight, 24);
    target->Create();
    // The camera draws into the texture only for this picture, then gets its own target back.
    auto previous = camera.TargetTexture();
    camera.SetTargetTexture(target);
    render->RenderCamera(camera);
    picture = render->ReadPixels(*target);
    // The camera gets its target back before the texture is released, so it is not left pointing
    // at a released one.
    camera.SetTargetTexture(std::move(previous));
    target->Release();
  }
  // Moved to a local because m_callback belongs to the object destroyed on the next line.
  auto callback = std::move(m_callback);
  engine::Destroy(Owner());
  if (callback) callback(std::move(picture));
}

}  // namespace tovu
