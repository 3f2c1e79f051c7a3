#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/UiPainter.hpp"

namespace engine::ui {

namespace {

// A part of the element's rect given in unflipped fractions, mirrored when the rect is.
Rect Part(const UiElement& e, float x0, float y0, float x1, float y1) {
  // Swapping before subtracting keeps x0 <= x1: the part 0..0.25 becomes 0.75..1.
  if (e.flipX) {
    std::swap(x0, x1);
    x0 = 1 - x0;
    x1 = 1 - x1;
  }
  if (e.flipY) {
    std::swap(y0, y1);
    y0 = 1 - y0;
    y1 = 1 - y1;
  }
  // Edges on whole pixels, so neighbouring parts (a sliced image's nine) meet without seams.
  const Rect& r = e.rect;
  float left = std::round(r.x + r.width * x0), right = std::round(r.x + r.width * x1);
  float bottom = std::round(r.y + r.height * y0), top = std::round(r.y + r.height * y1);
  return {left, bottom, right - left, top - bottom};
}

// The matching part of the sprite, in texture pixels (top-left origin); y fractions count
// from the sprite's bottom.
Rect SourcePart(const Rect& s, float x0, float y0, float x1, float y1) {
  return {s.x + s.width * x0, s.y + s.height * (1 - y1), s.width * (x1 - x0), s.height * (y1 - y0)};
}

}  // namespace

void Image::Draw(UiPainter& painter, const UiElement& e) {
  Color c = DrawColor(e);
  if (c.a <= 0.002f || e.rect.width <= 0 || e.rect.height <= 0) return;
  DeviceTexture* texture = nullptr;
  Rect source{};
  if (sprite && sprite->texture) {
    texture = sprite->texture->Upload(painter.Device());
    const Rect& sr = sprite->rect;
    source = {sr.x, static_cast<float>(sprite->texture->Height()) - sr.y - sr.height, sr.width,
              sr.height};
  }
  switch (type) {
    case ImageType::Filled:
      DrawFilled(painter, e, texture, source, c);
      return;
    case ImageType::Sliced:
      if (texture) {
        DrawSliced(painter, e, texture, source, c);
        return;
      }
      break;
    case ImageType::Simple:
      break;
  }
  Rect dest = e.rect;
  if (preserveAspect && texture && source.width > 0 && source.height > 0) {
    float a = source.width / source.height;
    if (dest.width / dest.height > a) {
      float w = dest.height * a;
      dest = {dest.x + (dest.width - w) * 0.5f, dest.y, w, dest.height};
    } else {
      float h = dest.width / a;
      dest = {dest.x, dest.y + (dest.height - h) * 0.5f, dest.width, h};
    }
  }
  if (texture)
    painter.DrawTexture(texture, source, dest, c, e.flipX, e.flipY);
  else
    painter.FillRect(dest, c);
}

void Image::DrawFilled(UiPainter& painter, const UiElement& e, DeviceTexture* texture,
                       const Rect& source, Color c) {
  float a = Clamp01(fillAmount);
  if (a <= 0) return;
  if (fillMethod == FillMethod::Radial360) {
    DrawRadial(painter, e, texture, source, c, a);
    return;
  }
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  if (fillMethod == FillMethod::Horizontal) {
    if (fillOrigin == static_cast<int>(OriginHorizontal::Right))
      x0 = 1 - a;
    else
      x1 = a;
  } else {
    if (fillOrigin == static_cast<int>(OriginVertical::Top))
      y0 = 1 - a;
    else
      y1 = a;
  }
  Rect dest = Part(e, x0, y0, x1, y1);
  if (texture)
    painter.DrawTexture(texture, SourcePart(source, x0, y0, x1, y1), dest, c, e.flipX, e.flipY);
  else
    painter.FillRect(dest, c);
}

void Image::DrawRadial(UiPainter& painter, const UiElement& e, DeviceTexture* texture,
                       const Rect& source, Color c, float amount) {
  // A fan from the centre over the swept part of the rect, corners included so edges stay
  // straight. Angles in degrees, counter-clockwise from +x, in the rect's unflipped fractions.
  static constexpr float kStart[4] = {-90, 0, 90, 180};
  float start = kStart[std::clamp(fillOrigin, 0, 3)];
  float dir = fillClockwise ? -1.0f : 1.0f;
  float sweep = 360 * amount;
  float hw = 0.5f, hh = 0.5f;
  std::vector<float> steps{0, sweep};
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    float s = std::fmod((corner - start) * dir + 720, 360.0f);
    if (s > 0 && s < sweep) steps.push_back(s);
  }
  std::sort(steps.begin(), steps.end());
  auto boundary = [&](float s) {
    float th = (start + dir * s) * kDeg2Rad;
    float dx = std::cos(th), dy = std::sin(th);
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
    return Vec2{0.5f + dx * t, 0.5f + dy * t};
  };
  const Color32 col = Color32::From(c);
  float tw = 1, th = 1;
  if (texture) {
    tw = static_cast<float>(texture->Width());
    th = static_cast<float>(texture->Height());
  }
  auto vertex = [&](Vec2 f) {
    Rect p = Part(e, f.x, f.y, f.x, f.y);  // a point: mirrored like the rest
    const Vec2 uv{Clamp01((source.x + source.width * f.x) / tw),
                  Clamp01((source.y + source.height * (1 - f.y)) / th)};
    return Vertex{painter.ToTarget(Vec2{p.x, p.y}), col, uv};
  };
  std::vector<Vertex> v;
  Vertex centre = vertex({0.5f, 0.5f});
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    v.push_back(centre);
    v.push_back(vertex(boundary(steps[i])));
    v.push_back(vertex(boundary(steps[i + 1])));
  }
  painter.DrawTriangles(texture, v);
}

void Image::DrawSliced(UiPainter& painter, const UiElement& e, DeviceTexture* texture,
                       const Rect& source, Color c) {
  const Rect& r = e.rect;
  float l = sprite->border.x, b = sprite->border.y, rt = sprite->border.z, t = sprite->border.w;
  // Borders in screen pixels; squeezed together when the rect is smaller than both.
  float kx = l + rt > r.width ? r.width / (l + rt) : 1.0f;
  float ky = b + t > r.height ? r.height / (b + t) : 1.0f;
  float dl = l * kx, dr = rt * kx, db = b * ky, dt = t * ky;
  const float xs[4] = {0, dl / r.width, 1 - dr / r.width, 1};
  const float ys[4] = {0, db / r.height, 1 - dt / r.height, 1};
  const float sxs[4] = {0, l / source.width, 1 - rt / source.width, 1};
  const float sys[4] = {0, b / source.height, 1 - t / source.height, 1};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      Rect dest = Part(e, xs[i], ys[j], xs[i + 1], ys[j + 1]);
      painter.DrawTexture(texture, SourcePart(source, sxs[i], sys[j], sxs[i + 1], sys[j + 1]), dest,
                          c, e.flipX, e.flipY);
    }
}

}  // namespace engine::ui
