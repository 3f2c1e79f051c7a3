#pragma once
// Screenshots: of the whole screen at the end of the frame (optionally no larger than maxSize
// on its longer side), or of one camera. The picture reaches the callback in a later step of
// the frame loop; a run that draws nothing (headless) gives the callback null, with a warning.
#include <functional>
#include <memory>

#include "engine/Routine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture2D.hpp"

namespace tovu {

class TovuScreenUtil {
 public:
  using Callback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

  static engine::RoutineHandle TakeScreenshot(Callback callback);
  // Shrunk with nearest sampling when the longer side exceeds maxSize (0: never).
  static engine::RoutineHandle TakeScreenshot(int maxSize, Callback callback);
  // Makes an "LmScreenshot" object that takes the picture through camera on the next frame.
  static void TakeScreenshot(engine::Camera& camera, Callback callback);
};

}  // namespace tovu
