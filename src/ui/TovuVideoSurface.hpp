#pragma once
// Puts the frame a video player shows onto the raw image of its object, sampled into a small
// texture once per video frame (nothing is sampled while nothing is drawn).
#include <memory>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine {
class Texture2D;
class VideoPlayer;
namespace ui {
class RawImage;
}
}  // namespace engine

namespace tovu {

class TovuVideoSurface : public engine::Component {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;
  int width = 144;
  int height = 256;

  // Samples the current frame now, drawn or not (tests, screenshots).
  void Refresh();
  const std::shared_ptr<engine::Texture2D>& Texture() const { return _texture; }

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::ui::RawImage> _image;
  std::shared_ptr<engine::Texture2D> _texture;
  long _shownFrame = -2;
};

}  // namespace tovu
