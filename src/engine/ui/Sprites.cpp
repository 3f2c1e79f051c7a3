#include "engine/ui/Sprites.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace engine::ui {

namespace {

// The key must name each parameter that alters the shape, or different shapes would share a slot.
// Keys are built after clamping, so Circle(1) and Circle(2) both use "Circle2".
std::shared_ptr<Sprite> Cached(const std::string& key,
                               const std::function<std::shared_ptr<Sprite>()>& make) {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  auto& slot = cache[key];
  if (!slot) {
    slot = make();
    slot->name = key;
  }
  return slot;
}

// Coverage of a pixel whose centre is `d` pixels outside a shape's edge (negative: inside).
float Edge(float d) { return Clamp01(0.5f - d); }

// Positive when p lies to the left of the line from a to b, which is the inner side of a
// counter-clockwise polygon.
float Cross(Vec2 a, Vec2 b, Vec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Signed distance to a convex polygon given counter-clockwise (approximate outside corners).
float PolygonDistance(const std::vector<Vec2>& poly, Vec2 p) {
  float d = -1e9f;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    Vec2 e = b - a;
    float len = e.Length();
    // Dividing by the edge length turns the cross product into a distance, negated so that outside
    // is positive. The largest value wins: a point is inside only if it is inside every edge.
    d = std::max(d, -Cross(a, b, p) / len);
  }
  return d;
}

}  // namespace

std::shared_ptr<Sprite> Sprites::FromCoverage(int w, int h,
                                              const std::function<float(float, float)>& coverage,
                                              Vec4 border) {
  auto tex = std::make_shared<Texture2D>(w, h);
  // Painted when first drawn or read: a headless run never spends the time.
  tex->PaintLater([coverage](Texture2D& t) {
    for (int y = 0; y < t.Height(); ++y)
      for (int x = 0; x < t.Width(); ++x) {
        float a = Clamp01(coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        t.SetPixel(x, y, {1, 1, 1, a});
      }
  });
  return Sprite::Create(std::move(tex), {}, border);
}

std::shared_ptr<Sprite> Sprites::White() {
  return Cached("White", [] {
    return FromCoverage(4, 4, [](float, float) { return 1.0f; }, {1, 1, 1, 1});
  });
}

std::shared_ptr<Sprite> Sprites::Circle(int diameter) {
  diameter = std::max(diameter, 2);
  return Cached("Circle" + std::to_string(diameter), [diameter] {
    float r = static_cast<float>(diameter) * 0.5f;
    return FromCoverage(diameter, diameter, [r](float x, float y) {
      // The added 0.5 pulls the fade inside the radius, so it is not cut off at the texture's
      // border: with r = 32, coverage is 1 at distance 31, 0.5 at 31.5 and 0 at 32.
      return Edge(std::hypot(x - r, y - r) - r + 0.5f);
    });
  });
}

std::shared_ptr<Sprite> Sprites::RoundedRect(int radius) {
  radius = std::max(radius, 1);
  return Cached("RoundedRect" + std::to_string(radius), [radius] {
    int size = radius * 2 + 4;  // a 2-pixel middle for the sliced image to stretch
    float r = static_cast<float>(radius), s = static_cast<float>(size);
    auto cov = [r, s](float x, float y) {
      // Distance to the inner rect, less the radius.
      float dx = std::max({r - x, x - (s - r), 0.0f});
      // Both distances are zero in the middle, one is along a side, and in a corner the two
      // combine into the round edge.
      float dy = std::max({r - y, y - (s - r), 0.0f});
      return Edge(std::hypot(dx, dy) - r + 0.5f);
    };
    // One pixel more than the radius: radius 16 makes a 36-pixel square with borders of 17,
    // leaving the 2-pixel middle.
    float b = r + 1;
    return FromCoverage(size, size, cov, {b, b, b, b});
  });
}

std::shared_ptr<Sprite> Sprites::Ring(int diameter, int thickness) {
  diameter = std::max(diameter, 4);
  // At most half the diameter, so the inner radius cannot go negative.
  thickness = std::clamp(thickness, 1, diameter / 2);
  return Cached("Ring" + std::to_string(diameter) + "x" + std::to_string(thickness),
                [diameter, thickness] {
                  float r = static_cast<float>(diameter) * 0.5f, t = static_cast<float>(thickness);
                  return FromCoverage(diameter, diameter, [r, t](float x, float y) {
                    float d = std::hypot(x - r, y - r);
                    // The smaller of the outer and inner coverage. Diameter 64 with thickness 8 is
                    // clear up to distance 24, solid from 25 to 31 and clear again at 32.
                    return std::min(Edge(d - r + 0.5f), Edge(r - t - d + 0.5f));
                  });
                });
}

std::shared_ptr<Sprite> Sprites::Arrow(int size) {
  size = std::max(size, 4);
  return Cached("Arrow" + std::to_string(size), [size] {
    float s = static_cast<float>(size);
    // Counter-clockwise, as PolygonDistance needs.
    std::vector<Vec2> tri{{s * 0.2f, s * 0.1f}, {s * 0.9f, s * 0.5f}, {s * 0.2f, s * 0.9f}};
    return FromCoverage(size, size, [tri](float x, float y) {
      return Edge(PolygonDistance(tri, {x, y}));
    });
  });
}

std::shared_ptr<Sprite> Sprites::Star(int size) {
  size = std::max(size, 8);
  return Cached("Star" + std::to_string(size), [size] {
    float s = static_cast<float>(size), c = s * 0.5f;
    // Five overlapping triangles, each a point of the star and the pentagon at its core.
    std::vector<Vec2> outer, inner;
    for (int i = 0; i < 5; ++i) {
      // Tips start straight up and follow every 72 degrees; each inner corner sits 36 degrees
      // after its tip. At size 64 the radii are 30.4 and 12.8.
      float a = kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
      outer.push_back({c + std::cos(a) * c * 0.95f, c + std::sin(a) * c * 0.95f});
      float b = a + kPi / 5;
      inner.push_back({c + std::cos(b) * c * 0.4f, c + std::sin(b) * c * 0.4f});
    }
    std::vector<std::vector<Vec2>> parts{inner};
    // Tip i stands on the inner corners before and after it; (i + 4) % 5 is i - 1 wrapped round,
    // so tip 0 uses corners 4 and 0.
    for (int i = 0; i < 5; ++i)
      parts.push_back({inner[static_cast<std::size_t>((i + 4) % 5)],
                       inner[static_cast<std::size_t>(i)], outer[static_cast<std::size_t>(i)]});
    // The point triangles run clockwise as built; flip them.
    for (std::size_t i = 1; i < parts.size(); ++i) std::reverse(parts[i].begin(), parts[i].end());
    return FromCoverage(size, size, [parts](float x, float y) {
      float best = 1e9f;
      // The smallest distance joins the parts: a pixel inside one of them counts as inside the
      // star.
      for (const auto& p : parts) best = std::min(best, PolygonDistance(p, {x, y}));
      return Edge(best);
    });
  });
}

}  // namespace engine::ui
