/*
 * Copies a video player's current frame, pixel by pixel, into a texture that Awake makes and hands
 * to the raw image. LateUpdate calls Refresh when the frame number has changed.
 */
#include "ui/TovuVideoSurface.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/video/VideoPlayer.hpp"

namespace tovu {

void TovuVideoSurface::Awake() {
  _image = GetComponent<engine::ui::RawImage>();
  if (!_image)
    engine::Log::Error("TovuVideoSurface on \"" + Owner().Name() +
                       "\": no RawImage to show the video on");
  // A width or height of zero or less becomes 1, so the texture has at least one pixel.
  _texture = std::make_shared<engine::Texture2D>(std::max(1, width), std::max(1, height),
                                                 engine::Color::Black());
  if (_image) _image->texture = _texture;
}

void TovuVideoSurface::LateUpdate() {
  auto* render = engine::Engine::Get().GetSystem<engine::RenderSystem>();
  if (!render || !render->Draws()) return;
  // Skips a frame already copied; at the default size each copy takes 144 x 256 = 36,864 samples.
  if (!videoPlayer || videoPlayer->Frame() == _shownFrame) return;
  Refresh();
}

void TovuVideoSurface::Refresh() {
  if (!_texture) return;
  _shownFrame = videoPlayer ? videoPlayer->Frame() : -1;
  const int w = _texture->Width(), h = _texture->Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The half samples at the pixel's centre: with w = 144, x runs from 0.5/144 to 143.5/144,
      // never touching the edges.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      _texture->SetPixel(x, y,
                         videoPlayer ? videoPlayer->SamplePixel(u, v) : engine::Color::Black());
    }
  _texture->Apply();
}

}  // namespace tovu
