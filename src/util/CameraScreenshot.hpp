#pragma once
// Takes one picture through one camera: on the frame after it is made, the camera draws into
// a render texture of the asked size, the pixels are read back and handed to the callback, and
// the object ("LmScreenshot") removes itself.
#include <functional>
#include <memory>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture2D.hpp"

namespace tovu {

class CameraScreenshot : public engine::Component {
 public:
  // Null when nothing could be drawn (a run without a renderer, the camera gone).
  std::function<void(std::shared_ptr<engine::Texture2D>)> m_callback;
  engine::Ref<engine::Camera> m_camera;
  int resWidth = 0;
  int resHeight = 0;

  void LateUpdate() override;

 private:
  bool taken_ = false;
};

}  // namespace tovu
