#include "platform/desktop/SdlSpanFill.hpp"

#include <algorithm>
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

}  // namespace

void FillFlatTriangle(SDL_Surface& surface, const SDL_Vertex* v, Uint32 argb) {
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
      if (x1 > x0) {
        auto* row = reinterpret_cast<Uint32*>(base + y * surface.pitch);
        std::fill(row + x0, row + x1, argb);
      }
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

bool WritableFrame(const SDL_Surface* s) {
  return s && s->pixels && !SDL_MUSTLOCK(s) && s->format &&
         s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace desktop
