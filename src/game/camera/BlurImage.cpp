#include "game/camera/BlurImage.hpp"

#include <algorithm>

#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/UiPainter.hpp"

namespace vs {

namespace {

using engine::Color32;

// One [1 2 1] / 4 pass along rows (dx = 1) or columns (dx = width), edges clamped.
void Tent(const std::vector<Color32>& in, std::vector<Color32>& out, int w, int h, bool alongRows) {
  // in and out must be different vectors: the left or upper neighbour is read after its own result
  // has been written.
  out.resize(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // At an edge the pixel stands in for its missing neighbour: at x = 0, a equals b, so that
      // pixel weighs 3/4.
      const int a = alongRows ? y * w + std::max(x - 1, 0) : std::max(y - 1, 0) * w + x;
      const int b = y * w + x;
      const int c = alongRows ? y * w + std::min(x + 1, w - 1) : std::min(y + 1, h - 1) * w + x;
      const Color32 p = in[static_cast<std::size_t>(a)], q = in[static_cast<std::size_t>(b)],
                    r = in[static_cast<std::size_t>(c)];
      auto mix = [](int u, int v, int s) {
        // The + 2 rounds to the nearest value: 10, 20, 33 gives (10 + 40 + 33 + 2) / 4 = 21, where
        // 20 would be cut from 20.75.
        return static_cast<std::uint8_t>((u + 2 * v + s + 2) / 4);
      };
      out[static_cast<std::size_t>(b)] = {mix(p.r, q.r, r.r), mix(p.g, q.g, r.g),
                                          mix(p.b, q.b, r.b), 255};
    }
}

}  // namespace

void BlurImage::Draw(engine::ui::UiPainter& painter, const engine::ui::UiElement& e) {
  if (!texture) return;  // no picture yet: nothing rather than a white screen
  auto* target = dynamic_cast<engine::RenderTexture*>(texture.get());
  engine::RenderSystem* render = engine::RenderSystem::Current();
  if (!target || !render) {
    RawImage::Draw(painter, e);  // not a camera's picture: shown as it is
    return;
  }
  std::unique_ptr<engine::Texture2D> picture = render->ReadPixels(*target);
  if (!picture) return;
  const int w = picture->Width(), h = picture->Height();
  std::vector<Color32> pixels = picture->GetPixels32();
  Tent(pixels, scratch_, w, h, true);
  Tent(scratch_, pixels, w, h, false);

  const int W = w * Enlarge, H = h * Enlarge;
  if (!soft_ || soft_->Width() != W || soft_->Height() != H)
    soft_ = std::make_unique<engine::Texture2D>(W, H);
  std::vector<Color32> big(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
  for (int y = 0; y < H; ++y) {
    const float sy = std::clamp((static_cast<float>(y) + 0.5f) / Enlarge - 0.5f, 0.0f,
                                static_cast<float>(h - 1));
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, h - 1);
    const float fy = sy - static_cast<float>(y0);
    for (int x = 0; x < W; ++x) {
      const float sx = std::clamp((static_cast<float>(x) + 0.5f) / Enlarge - 0.5f, 0.0f,
                                  static_cast<float>(w - 1));
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, w - 1);
      const float fx = sx - static_cast<float>(x0);
      auto at = [&](int px, int py) { return pixels[static_cast<std::size_t>(py) * w + px]; };
      const Color32 a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1);
      auto lerp2 = [&](std::uint8_t p, std::uint8_t q, std::uint8_t r, std::uint8_t s) {
        const float top = p + (q - p) * fx, bottom = r + (s - r) * fx;
        return static_cast<std::uint8_t>(top + (bottom - top) * fy + 0.5f);
      };
      big[static_cast<std::size_t>(y) * W + x] = {
          lerp2(a.r, b.r, c.r, d.r), lerp2(a.g, b.g, c.g, d.g), lerp2(a.b, b.b, c.b, d.b), 255};
    }
  }
  soft_->SetPixels32(std::move(big));
  soft_->Apply();
  soft_->filterMode = engine::FilterMode::Bilinear;
  engine::DeviceTexture* t = soft_->Upload(painter.Device());
  if (!t) return;
  painter.DrawTexture(t, nullptr, e.rect, DrawColor(e), e.flipX, e.flipY);
}

}  // namespace vs
