// Pixels painted later: made at the first read, change or upload, once, and never for a texture
// given new pixels in between.
#include <gtest/gtest.h>

#include "engine/render/Texture2D.hpp"

using engine::Color;
using engine::Color32;
using engine::Texture2D;

TEST(Texture2DPaintLater, PaintsOnceAtTheFirstReadAndAReinitialisedTextureForgetsIt) {
  Texture2D t(3, 2, Color::White());
  int runs = 0;
  t.PaintLater([&runs](Texture2D& self) {
    ++runs;
    self.SetPixel32(1, 1, {10, 20, 30, 40});
  });
  EXPECT_EQ(runs, 0) << "nothing is painted until the pixels are wanted";
  EXPECT_EQ(t.GetPixel32(1, 1), (Color32{10, 20, 30, 40}));
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{})) << "transparent where the paint left it";
  EXPECT_EQ(t.GetPixels32().size(), 6u);
  t.SetPixel32(0, 0, {1, 1, 1, 1});
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(t.GetPixel32(0, 0), (Color32{1, 1, 1, 1})) << "a change after the paint stays";

  Texture2D later(2, 2);
  later.PaintLater([&runs](Texture2D&) { ++runs; });
  later.SetPixel32(0, 0, {5, 5, 5, 5});  // a change paints first, then applies
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(later.GetPixel32(0, 0), (Color32{5, 5, 5, 5}));

  Texture2D dropped(2, 2);
  dropped.PaintLater([&runs](Texture2D&) { ++runs; });
  dropped.Reinitialize(4, 4);
  EXPECT_EQ(dropped.GetPixels32().size(), 16u);
  EXPECT_EQ(runs, 2) << "a reinitialised texture is new and transparent";
}
