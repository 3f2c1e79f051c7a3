// The outline pass: a material that carries an outline draws a rim of its outline colour round
// the object's silhouette, hidden like anything else by what stands in front of it.
#include "engine/render/Material.hpp"
#include "engine/render/RenderFixture.hpp"
#include "engine/render/RenderOutlineFeature.hpp"

using namespace engine;
using testing_support::RenderFixture;

namespace {

class OutlineTest : public RenderFixture {
 protected:
  std::shared_ptr<Material> Red(bool outline) {
    auto m = std::make_shared<Material>(Color::Red());
    m->unlit = true;
    m->outline = outline;
    m->outlineColor = Color::Green();
    m->outlineWidth = 10;
    return m;
  }
  SceneObject& Box(Vec3 at, std::shared_ptr<Material> m, Vec3 scale = {1, 1, 1}) {
    auto& o = CreatePrimitive(PrimitiveType::Box, "Box", nullptr, std::move(m));
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetRotation(Quat::Euler(20, 35, 0));
    o.GetTransform().SetLocalScale(scale);
    return o;
  }
  struct Counts {
    int green = 0, red = 0;
    int greenInsideRedRows = 0;  // green pixels with red both left and right of them in the row
  };
  static Counts Count(const Texture2D& img) {
    Counts c;
    for (int y = 0; y < img.Height(); ++y) {
      int firstRed = -1, lastRed = -1;
      for (int x = 0; x < img.Width(); ++x)
        if (IsColor(img.GetPixel32(x, y), 255, 0, 0)) {
          ++c.red;
          if (firstRed < 0) firstRed = x;
          lastRed = x;
        }
      for (int x = 0; x < img.Width(); ++x)
        if (IsColor(img.GetPixel32(x, y), 0, 255, 0)) {
          ++c.green;
          if (x > firstRed && x < lastRed) ++c.greenInsideRedRows;
        }
    }
    return c;
  }
};

TEST_F(OutlineTest, TheGameRenderSystemCarriesTheOutlineFeatureAfterOpaques) {
  auto* feature = render->GetFeature<RenderOutlineFeature>();
  ASSERT_NE(feature, nullptr);
  ASSERT_TRUE(feature->renderOutlinePass);
  EXPECT_EQ(feature->renderOutlinePass->outlineTag, "Outline");
  EXPECT_EQ(static_cast<int>(feature->renderOutlinePass->renderPassEvent), 300);
}

TEST_F(OutlineTest, AnOutlinedBoxHasARimOfTheOutlineColourAroundItAndNoneOverIt) {
  MakeCamera();
  Box({}, Red(true));
  auto img = Frame();
  const Counts c = Count(*img);
  EXPECT_GT(c.red, 20000);
  // A rim some pixels wide all round a box about 300 pixels across.
  EXPECT_GT(c.green, 4000);
  EXPECT_EQ(c.greenInsideRedRows, 0);
  // Left of the box, on its middle row: red, then the rim, then the background.
  const int y = img->Height() / 2;
  int x = img->Width() / 2;
  while (x > 0 && IsColor(img->GetPixel32(x, y), 255, 0, 0)) --x;
  EXPECT_TRUE(IsColor(img->GetPixel32(x - 2, y), 0, 255, 0));
  EXPECT_TRUE(IsColor(img->GetPixel32(x - 40, y), 0, 0, 0));
}

TEST_F(OutlineTest, NothingButTheOutlinedMaterialGetsARim) {
  struct Case {
    const char* name;
    bool outlined;
    bool occluded;  // a plain box close in front hides the outlined one
    bool expectRim;
  };
  for (const Case& k : {Case{"plain", false, false, false}, Case{"outlined", true, false, true},
                        Case{"outlined behind a wall", true, true, false}}) {
    SCOPED_TRACE(k.name);
    world.OpenEmptyScene();
    MakeCamera();
    Box({}, Red(k.outlined));
    if (k.occluded) {
      auto plain = std::make_shared<Material>(Color::Blue());
      plain->unlit = true;
      Transform& wall = CreatePrimitive(PrimitiveType::Box, "Wall", nullptr, plain).GetTransform();
      wall.SetPosition({0, 0, -1.6f});
      wall.SetLocalScale({4, 4, 0.2f});
    }
    auto img = Frame();
    EXPECT_EQ(Count(*img).green > 0, k.expectRim);
  }
}

}  // namespace
