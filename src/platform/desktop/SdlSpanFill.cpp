#include "platform/desktop/SdlSpanFill.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace desktop {

namespace {

// Where an edge crosses the centres of successive rows, as the first pixel column whose centre
// is at or right of it: ceil(x - 1/2), kept exactly in whole numbers from row to row.
class EdgeColumns {
 public:
  // The edge from (xa, ya) down to (xb, yb), ya < yb, starting at row y.
  EdgeColumns(long xa, long ya, long xb, long yb, long y) : den_(2 * (yb - ya)) {
    // x - 1/2 at row y's centre is num / den_.
    const long num = (2 * xa - 1) * (yb - ya) + (xb - xa) * (2 * (y - ya) + 1);
    column_ = CeilDiv(num, den_);
    rest_ = column_ * den_ - num;
    const long step = 2 * (xb - xa);
    stepColumns_ = FloorDiv(step, den_);
    stepRest_ = step - stepColumns_ * den_;
  }
  long Column() const { return column_; }
  void NextRow() {
    column_ += stepColumns_;
    rest_ -= stepRest_;
    if (rest_ < 0) {
      rest_ += den_;
      ++column_;
    }
  }

 private:
  static long FloorDiv(long a, long b) { return a / b - (a % b != 0 && a < 0 ? 1 : 0); }
  static long CeilDiv(long a, long b) { return -FloorDiv(-a, b); }
  long den_;
  long column_ = 0, rest_ = 0;  // column * den - num, in 0..den
  long stepColumns_ = 0, stepRest_ = 0;
};

// Calls span(row, x0, x1, y) for every row of the triangle's pixels inside the surface, the
// pixels x0 .. x1 - 1 of it covered: corners cut to whole pixels (towards zero), a pixel counted
// when its centre is inside, on a left or top edge, but not on a right or bottom one.
template <typename Span>
void ForEachTriangleSpan(SDL_Surface& surface, const SDL_Vertex* v, Span&& span) {
  struct Corner {
    long x, y;
  };
  Corner c[3];
  for (int i = 0; i < 3; ++i)
    c[i] = {static_cast<long>(v[i].position.x), static_cast<long>(v[i].position.y)};
  std::sort(std::begin(c), std::end(c), [](const Corner& a, const Corner& b) { return a.y < b.y; });
  const Corner &top = c[0], &mid = c[1], &bottom = c[2];
  if (bottom.y <= top.y) return;
  // With whole-pixel corners, the rows whose centres are inside are top.y .. bottom.y - 1.
  const long firstRow = std::max(0L, top.y);
  const long endRow = std::min(static_cast<long>(surface.h), bottom.y);
  if (firstRow >= endRow) return;
  // Which side the long edge is on: the middle corner against it.
  const bool longOnLeft =
      (bottom.x - top.x) * (mid.y - top.y) < (mid.x - top.x) * (bottom.y - top.y);
  EdgeColumns longEdge(top.x, top.y, bottom.x, bottom.y, firstRow);
  auto* base = static_cast<std::uint8_t*>(surface.pixels);
  const long width = surface.w;
  auto fillRows = [&](EdgeColumns& shortEdge, long from, long to) {
    for (long y = from; y < to; ++y) {
      const long left = longOnLeft ? longEdge.Column() : shortEdge.Column();
      const long right = longOnLeft ? shortEdge.Column() : longEdge.Column();
      const long x0 = std::max(0L, left), x1 = std::min(width, right);
      if (x1 > x0) span(reinterpret_cast<Uint32*>(base + y * surface.pitch), x0, x1, y);
      longEdge.NextRow();
      shortEdge.NextRow();
    }
  };
  const long split = std::clamp(mid.y, firstRow, endRow);
  if (split > firstRow) {
    EdgeColumns upper(top.x, top.y, mid.x, mid.y, firstRow);
    fillRows(upper, firstRow, split);
  }
  if (endRow > split) {
    EdgeColumns lower(mid.x, mid.y, bottom.x, bottom.y, split);
    fillRows(lower, split, endRow);
  }
}

}  // namespace

void FillFlatTriangle(SDL_Surface& surface, const SDL_Vertex* v, Uint32 argb) {
  ForEachTriangleSpan(surface, v, [argb](Uint32* row, long x0, long x1, long) {
    std::fill(row + x0, row + x1, argb);
  });
}

void FillTexturedTriangle(SDL_Surface& surface, const SDL_Vertex* v, const TexelGrid& texels,
                          Uint32 alphaMask) {
  if (texels.width <= 0 || texels.height <= 0 ||
      texels.texels.size() <
          static_cast<std::size_t>(texels.width) * static_cast<std::size_t>(texels.height))
    return;
  // The texture coordinates run linearly over the screen (no perspective): their steps per
  // pixel come from the corners, cut to whole pixels as the covered pixels are.
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    x[i] = static_cast<double>(static_cast<long>(v[i].position.x));
    y[i] = static_cast<double>(static_cast<long>(v[i].position.y));
  }
  const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  if (area == 0) return;
  // In texels: 0..1 spreads from the first texel to the last, and each corner takes the whole
  // texel it falls in, between which the pixels' coordinates run (as SDL's own sampler does).
  const double tw = texels.width - 1, th = texels.height - 1;
  double s[3], t[3];
  for (int i = 0; i < 3; ++i) {
    s[i] = std::floor(std::clamp(static_cast<double>(v[i].tex_coord.x), 0.0, 1.0) * tw);
    t[i] = std::floor(std::clamp(static_cast<double>(v[i].tex_coord.y), 0.0, 1.0) * th);
  }
  auto gradient = [&](const double* q, double& ddx, double& ddy) {
    ddx = ((q[1] - q[0]) * (y[2] - y[0]) - (q[2] - q[0]) * (y[1] - y[0])) / area;
    ddy = ((q[2] - q[0]) * (x[1] - x[0]) - (q[1] - q[0]) * (x[2] - x[0])) / area;
  };
  double dsdx = 0, dsdy = 0, dtdx = 0, dtdy = 0;
  gradient(s, dsdx, dsdy);
  gradient(t, dtdx, dtdy);
  // Each channel of a texel is scaled by the corner colour (one colour for a flat-lit face).
  const Uint32 mr = v[0].color.r, mg = v[0].color.g, mb = v[0].color.b;
  const bool plain = mr == 255 && mg == 255 && mb == 255;
  constexpr double kOne = 65536.0;  // 16.16 fixed point along a span
  // A pixel's texel stays among the corners' ones, however thin the triangle.
  auto fixed = [](double q) { return std::lround(q * kOne); };
  const long minS = fixed(std::min({s[0], s[1], s[2]}));
  const long maxS = fixed(std::max({s[0], s[1], s[2]}) + 1) - 1;
  const long minT = fixed(std::min({t[0], t[1], t[2]}));
  const long maxT = fixed(std::max({t[0], t[1], t[2]}) + 1) - 1;
  const Uint32* grid = texels.texels.data();
  const int gridWidth = texels.width;
  ForEachTriangleSpan(surface, v, [&](Uint32* row, long x0, long x1, long py) {
    const double cx = static_cast<double>(x0) + 0.5 - x[0];
    const double cy = static_cast<double>(py) + 0.5 - y[0];
    long fs = fixed(s[0] + dsdx * cx + dsdy * cy);
    long ft = fixed(t[0] + dtdx * cx + dtdy * cy);
    const long stepS = fixed(dsdx), stepT = fixed(dtdx);
    for (long px = x0; px < x1; ++px, fs += stepS, ft += stepT) {
      const long cs = std::clamp(fs, minS, maxS), ct = std::clamp(ft, minT, maxT);
      const Uint32 texel = grid[(ct >> 16) * gridWidth + (cs >> 16)];
      if (plain) {
        row[px] = texel | alphaMask;
        continue;
      }
      const Uint32 r = ((texel >> 16) & 0xff) * mr / 255;
      const Uint32 g = ((texel >> 8) & 0xff) * mg / 255;
      const Uint32 b = (texel & 0xff) * mb / 255;
      row[px] = (texel & 0xff000000u) | alphaMask | r << 16 | g << 8 | b;
    }
  });
}

bool WritableFrame(const SDL_Surface* s) {
  return s && s->pixels && !SDL_MUSTLOCK(s) && s->format &&
         s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace desktop
