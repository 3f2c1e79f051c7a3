// The software renderer's output, checked pixel by pixel.
#include <SDL_image.h>

#include <filesystem>

#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/RenderFixture.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextRaster.hpp"
#include "engine/ui/UiObjects.hpp"
#include "engine/ui/WorldText.hpp"

using namespace engine;
using namespace engine::ui;
using testing_support::RenderFixture;

namespace {

// Builds small scenes or canvases in the fixture's world, draws a frame and checks the colours
// that come back. Frame steps the world and captures the screen, so a change to a material,
// component or fill shows only in the next Frame. Points to sample come either from the camera's
// projection of a world position or from the rect a UI object was placed with, both in the
// coordinates GetPixel32 takes. Each test makes its camera before drawing. The screenshot tests
// step the world themselves and look at the written file or the log instead.
class RenderPixelTest : public RenderFixture {
 protected:
  SceneObject& Box(Vec3 at, Color c, Vec3 scale = {1, 1, 1}) {
    auto& o = CreatePrimitive(PrimitiveType::Box, "Box", nullptr, std::make_shared<Material>(c));
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetLocalScale(scale);
    return o;
  }
  // Bounding box of pixels brighter than the threshold, or an empty rect.
  static Rect BrightBounds(const Texture2D& img, int threshold = 128) {
    // The bounds start inside out, so the first bright pixel sets all four; x1 stays -1 when there
    // is none.
    int x0 = img.Width(), y0 = img.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x)
        if (Brightness(img.GetPixel32(x, y)) > threshold) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    // Both ends are inclusive, hence the + 1: a single bright pixel at x = 100 gives a width of 1.
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
  }
  SceneObject& Canvas() { return CreateCanvas("Canvas"); }
  // Places the image so that r is its rect in canvas coordinates, which lets tests sample pixels
  // straight from r.
  Image& Panel(SceneObject& canvas, Rect r, Color c) {
    auto& o = CreateUiObject("Panel", canvas.GetTransform());
    RectOf(o).Place({0, 0}, r.Size(), r.Min());
    auto* img = o.AddComponent<Image>();
    img->color = c;
    return *img;
  }
};

TEST_F(RenderPixelTest, TheCentreOfARedBoxIsRedAndTheBackgroundIsTheCameraColour) {
  MakeCamera();
  Box({}, Color::Red());
  auto img = Frame();
  // The camera looks at the origin, where the box stands, so the box covers the middle of the
  // screen. The checks are ranges because the material is not set to unlit and shading may darken
  // the red.
  Color32 centre = img->GetPixel32(Screen::kWidth / 2, Screen::kHeight / 2);
  EXPECT_GT(centre.r, 150);
  EXPECT_LT(centre.g, 30);
  EXPECT_LT(centre.b, 30);
  EXPECT_EQ(img->GetPixel32(5, 5), (Color32{0, 0, 0, 255}));
  EXPECT_GT(render->LastFrame().triangles, 0);
  // Three faces of two triangles make 6, while a whole box has 12, so faces turned away must not
  // be counted as drawn.
  EXPECT_LE(render->LastFrame().triangles, 6) << "a box seen face on shows at most three faces";
}

TEST_F(RenderPixelTest, NearerTrianglesCoverFartherOnesAndDisabledRenderersVanish) {
  MakeCamera();
  // Both boxes lie on the camera's axis and so share the centre pixel, with the red one farther
  // away and much larger.
  Box({0, 0, 3}, Color::Red(), {4, 4, 1});
  auto& nearBox = Box({0, 0, 0}, Color::Blue(), {0.5f, 0.5f, 0.5f});
  auto img = Frame();
  Color32 c = img->GetPixel32(360, 640);
  EXPECT_GT(c.b, 120);
  EXPECT_LT(c.r, 30);

  // Switching off the near box must bring back the red behind it, which also shows that the red
  // box really reached this pixel.
  nearBox.GetComponent<MeshRenderer>()->SetEnabled(false);
  img = Frame();
  EXPECT_GT(img->GetPixel32(360, 640).r, 120);
  EXPECT_LT(img->GetPixel32(360, 640).b, 30);
}

TEST_F(RenderPixelTest, ASharedMaterialChangesEveryRendererButAnInstanceOnlyItsOwn) {
  Camera& cam = MakeCamera({0, 0, -6});
  auto shared = std::make_shared<Material>(Color::Green());
  auto& left = CreatePrimitive(PrimitiveType::Box, "L", nullptr, shared);
  auto& right = CreatePrimitive(PrimitiveType::Box, "R", nullptr, shared);
  left.GetTransform().SetPosition({-1.2f, 0, 0});
  right.GetTransform().SetPosition({1.2f, 0, 0});
  // Projects the object's own position to find its pixel, so the test does not depend on the
  // camera's field of view.
  auto pixelAt = [&](const Texture2D& i, SceneObject& o) {
    Vec3 p = cam.WorldToScreenPoint(o.GetTransform().Position());
    return i.GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  auto leftPx = [&](const Texture2D& i) { return pixelAt(i, left); };
  auto rightPx = [&](const Texture2D& i) { return pixelAt(i, right); };

  // Changed after both renderers were given the material, so blue on both sides shows that they
  // refer to it and hold no earlier colour.
  shared->color = Color::Blue();
  auto img = Frame();
  EXPECT_GT(leftPx(*img).b, 120);
  EXPECT_GT(rightPx(*img).b, 120);

  // From here on the right box has a material of its own; the left box and the shared material
  // must stay blue.
  right.GetComponent<MeshRenderer>()->InstanceMaterial().color = Color::Red();
  img = Frame();
  EXPECT_GT(leftPx(*img).b, 120);
  EXPECT_GT(rightPx(*img).r, 120);
  EXPECT_LT(rightPx(*img).b, 30);
  EXPECT_EQ(shared->color, Color::Blue());
}

TEST_F(RenderPixelTest, AWorldLabelIsDrawnAroundItsProjectedPoint) {
  Camera& cam = MakeCamera();
  auto& o = CreateObject("Wall");
  o.GetTransform().SetPosition({1, 1, 2});
  auto* label = o.AddComponent<WorldText>("125");
  label->characterSize = 0.8f;
  auto img = Frame();
  // The label is the only thing drawn over the black background, so the bounds of all bright
  // pixels are the bounds of its digits.
  Rect b = BrightBounds(*img);
  ASSERT_GT(b.width, 10) << "nothing bright was drawn";
  // The label's own position, projected: the digits must be centred on this point and not start
  // from it.
  Vec3 p = cam.WorldToScreenPoint({1, 1, 2});
  EXPECT_NEAR(b.Center().x, p.x, 4);
  EXPECT_NEAR(b.Center().y, p.y, 8);
  EXPECT_LT(b.height, 90);
  EXPECT_GT(b.width, b.height) << "three digits side by side";
}

TEST_F(RenderPixelTest, AScreenLabelIsDrawnInsideItsRectWhereItsAlignmentPutsIt) {
  MakeCamera();
  auto& canvas = Canvas();
  auto& o = CreateUiObject("Label", canvas.GetTransform());
  // The rect spans x from 100 to 400 and y from 900 to 980, which gives the limits below and the
  // middle at 940.
  RectOf(o).Place({0, 0}, {300, 80}, {100, 900});
  auto* text = o.AddComponent<Text>("Привет", 40);
  text->alignment = TextAnchor::MiddleLeft;
  auto img = Frame();
  Rect b = BrightBounds(*img);
  ASSERT_GT(b.width, 40) << "Cyrillic text drew nothing";
  EXPECT_GE(b.x, 100);
  // A few pixels of slack, as a glyph's ink need not begin exactly at the edge of the rect.
  EXPECT_LT(b.x, 110) << "left aligned";
  EXPECT_LE(b.XMax(), 400);
  EXPECT_GE(b.y, 900);
  EXPECT_LE(b.YMax(), 980);
  EXPECT_NEAR(b.Center().y, 940, 8) << "middle aligned";
}

TEST_F(RenderPixelTest, TextIsRasterisedOnceUntilItChanges) {
  MakeCamera();
  auto& canvas = Canvas();
  auto& o = CreateUiObject("Label", canvas.GetTransform());
  auto* text = o.AddComponent<Text>("10");
  // The first frame rasterises the text, so the count is taken after it.
  Frame();
  // The counter belongs to the class and not to this label, so only differences from this value
  // mean anything.
  long before = TextRaster::RasterCount();
  Frame();
  // A colour change must not cost a new raster, so colour has to be applied when the texture is
  // drawn.
  text->color = Color::Red();
  Frame();
  EXPECT_EQ(TextRaster::RasterCount(), before)
      << "unchanged text and a new colour reuse the texture";
  text->text = "11";
  Frame();
  // Exactly one more: the changed string is rasterised once and nothing else is.
  EXPECT_EQ(TextRaster::RasterCount(), before + 1);
}

TEST_F(RenderPixelTest, TextureOffsetAndScaleWrapAroundTheTexture) {
  Camera& cam = MakeCamera();
  // Left half red, right half blue (wide enough that SDL's software sampler, which spreads
  // 0..1 over the first to the last texel, puts the edge near the middle too).
  auto tex = std::make_shared<Texture2D>(64, 1);
  // Texels 0 to 31 are red and 32 to 63 blue, so the colour changes at half the width.
  for (int x = 0; x < 64; ++x) tex->SetPixel(x, 0, x < 32 ? Color::Red() : Color::Blue());
  tex->filterMode = FilterMode::Point;
  tex->Apply();
  auto mat = std::make_shared<Material>(Color::White());
  mat->mainTexture = tex;
  mat->unlit = true;
  auto& quad = CreatePrimitive(PrimitiveType::Quad, "Water", nullptr, mat);
  quad.GetTransform().SetLocalScale({4, 2, 1});
  // The quad is scaled to 4 across and centred on the origin, so x = 1/8 is the world position
  // -1.5.
  auto at = [&](const Texture2D& img, float x) {  // x across the quad, 0..1
    Vec3 p = cam.WorldToScreenPoint({-2 + 4 * x, 0, 0});
    return img.GetPixel32(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  struct Case {
    Vec2 offset, scale;
    Color32 expected[4];  // at 1/8, 3/8, 5/8, 7/8 across
  };
  const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  // Texture coordinate is x * scale + offset with the whole part dropped. At 1/8 an offset of 2.5
  // gives 2.625, which wraps to 0.625 and is blue, the same as for 0.5. With scale 2, 3/8 becomes
  // 0.75 and is blue, while 5/8 becomes 1.25, wraps to 0.25 and is red again.
  for (const Case& c : {Case{{0, 0}, {1, 1}, {red, red, blue, blue}},
                        Case{{0.5f, 0}, {1, 1}, {blue, blue, red, red}},
                        Case{{2.5f, 0}, {1, 1}, {blue, blue, red, red}},
                        Case{{0, 0}, {2, 1}, {red, blue, red, blue}}}) {
    mat->mainTextureOffset = c.offset;
    mat->mainTextureScale = c.scale;
    auto img = Frame();
    // The samples are the middles of the four quarters. Colour edges fall at the half or, with
    // scale 2, at the quarter marks, so no sample sits on one.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(at(*img, (2 * i + 1) / 8.0f), c.expected[i])
          << "offset " << c.offset.x << " scale " << c.scale.x << " at " << i;
  }
  // Covers all four cases, since the same material and quad are drawn again each time.
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

// One way of filling an image, with a point that must be covered at half fill and one that must
// stay bare. Both points are the middles of opposite halves, far from the edge of the fill.
struct FillCase {
  FillMethod method;
  int origin;
  bool clockwise;
  Vec2 filled, empty;  // fractions of the image's rect
};
// GoogleTest finds this by argument lookup and prints it for a failing case. The array is indexed
// by the enum's value, so its order must follow FillMethod.
void PrintTo(const FillCase& c, std::ostream* os) {
  static const char* methods[] = {"horizontal", "vertical", "radial"};
  *os << methods[static_cast<int>(c.method)] << " from " << c.origin
      << (c.clockwise ? " clockwise" : " anticlockwise");
}

// Adds the case parameter to the pixel fixture, so the cases can use Panel, Canvas and Frame.
class FillTest : public RenderPixelTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, HalfAFillAmountCoversHalfTheImage) {
  const FillCase& c = GetParam();
  MakeCamera();
  auto& canvas = Canvas();
  const Rect r{100, 300, 400, 200};
  Image& img = Panel(canvas, r, Color::Green());
  img.type = ImageType::Filled;
  img.fillMethod = c.method;
  img.fillOrigin = c.origin;
  img.fillClockwise = c.clockwise;
  img.fillAmount = 0.5f;
  auto shot = Frame();
  // Turns a fraction of the rect into a pixel: {0.25, 0.5} is x = 100 + 400 * 0.25 = 200 and y =
  // 300 + 200 * 0.5 = 400.
  auto at = [&](Vec2 f) {
    return shot->GetPixel32(static_cast<int>(r.x + r.width * f.x),
                            static_cast<int>(r.y + r.height * f.y));
  };
  EXPECT_TRUE(IsColor(at(c.filled), 0, 255, 0, 10));
  EXPECT_TRUE(IsColor(at(c.empty), 0, 0, 0, 10));
  // The two points show which half is filled, the count shows how much: of 80000 pixels 40000 must
  // be green, give or take 800.
  int green = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x)
      green += shot->GetPixel32(x, y).g > 128;
  EXPECT_NEAR(green, r.width * r.height / 2, r.width * r.height * 0.01f);
}

// Origin 0 starts at the left or the bottom and origin 1 at the opposite side. For the radial fill
// 0 is the bottom and 2 the top. Turning the direction round or starting from the opposite side
// swaps the covered half, so each of the last two cases changes just one of these from the first
// radial case.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillTest,
    ::testing::Values(FillCase{FillMethod::Horizontal, 0, true, {0.25f, 0.5f}, {0.75f, 0.5f}},
                      FillCase{FillMethod::Horizontal, 1, true, {0.75f, 0.5f}, {0.25f, 0.5f}},
                      FillCase{FillMethod::Vertical, 0, true, {0.5f, 0.25f}, {0.5f, 0.75f}},
                      FillCase{FillMethod::Vertical, 1, true, {0.5f, 0.75f}, {0.5f, 0.25f}},
                      // From the bottom, clockwise: through the left side to the top.
                      FillCase{FillMethod::Radial360, 0, true, {0.25f, 0.5f}, {0.75f, 0.5f}},
                      FillCase{FillMethod::Radial360, 0, false, {0.75f, 0.5f}, {0.25f, 0.5f}},
                      FillCase{FillMethod::Radial360, 2, true, {0.75f, 0.5f}, {0.25f, 0.5f}}));

TEST_F(RenderPixelTest, ASlicedImageKeepsItsRoundCornersAndFillsItsMiddle) {
  MakeCamera();
  auto& canvas = Canvas();
  const Rect r{100, 100, 400, 120};
  Image& img = Panel(canvas, r, Color::White());
  img.sprite = Sprites::RoundedRect(20);
  img.type = ImageType::Sliced;
  auto shot = Frame();
  // The centre and points near the left, the low edge and a corner, but inside the rounding, so
  // stretched borders as well as the middle must be solid white.
  for (Vec2 inside : {r.Center(), Vec2{r.x + 30, r.Center().y}, Vec2{r.Center().x, r.y + 3},
                      Vec2{r.XMax() - 25, r.YMax() - 25}})
    EXPECT_EQ(shot->GetPixel32(static_cast<int>(inside.x), static_cast<int>(inside.y)),
              (Color32{255, 255, 255, 255}))
        << inside.x << ", " << inside.y;
  // The very corners are cut round, and no seam crosses the middle.
  EXPECT_EQ(shot->GetPixel32(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1),
            (Color32{0, 0, 0, 255}));
  // The two outermost rows at each end are left out, as only the inside is under test. ASSERT
  // stops at the first bad row, so a broken middle reports one row and not over a hundred.
  for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.YMax()) - 2; ++y)
    ASSERT_EQ(shot->GetPixel32(static_cast<int>(r.Center().x), y), (Color32{255, 255, 255, 255}))
        << "row " << y;
}

TEST_F(RenderPixelTest, AHiddenCanvasGroupDrawsNothingAndAlphaFadesWhatIsBelow) {
  MakeCamera();
  auto& canvas = Canvas();
  auto& group = CreateUiObject("Group", canvas.GetTransform());
  // The group holds the alpha and draws nothing itself; the image and the text below it must pick
  // the alpha up.
  RectOf(group).Stretch();
  auto* cg = group.AddComponent<CanvasGroup>();
  auto& child = CreateUiObject("Child", group.GetTransform());
  RectOf(child).Place({0, 0}, {200, 200}, {100, 100});
  child.AddComponent<Image>()->color = Color::White();
  auto& label = CreateUiObject("Label", group.GetTransform());
  label.AddComponent<Text>("Hidden", 48);

  cg->alpha = 0;
  auto img = Frame();
  // A threshold of 8 in place of the usual 128, so that even a faint trace of the white panel or
  // the text fails the test.
  EXPECT_EQ(BrightBounds(*img, 8), Rect{}) << "nothing at all is drawn";

  cg->alpha = 0.5f;
  img = Frame();
  // The point is the middle of the child's rect, which runs from 100 to 300 both ways. White at
  // alpha 0.5 over black gives about 128.
  EXPECT_TRUE(IsColor(img->GetPixel32(200, 200), 128, 128, 128, 3));
}

TEST_F(RenderPixelTest, ACameraTargetTextureShowsInARawImage) {
  MakeCamera();
  // Has no MainCamera tag, so the camera made above remains the main one.
  auto& second = CreateObject("Minimap Camera");
  second.GetTransform().SetPosition({0, 0, -5});
  auto* cam = second.AddComponent<Camera>();
  cam->backgroundColor = Color::Yellow();
  auto target = std::make_shared<RenderTexture>(64, 32);
  cam->SetTargetTexture(target);
  // The aspect follows the target, 64 / 32 = 2, and not the shape of the screen.
  EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
  auto& canvas = Canvas();
  auto& o = CreateUiObject("Minimap", canvas.GetTransform());
  // The picture covers x from 500 to 628 and y from 1100 to 1164: the first sample below lies
  // inside, the second at x = 450 lies to the left of it.
  RectOf(o).Place({0, 0}, {128, 64}, {500, 1100});
  o.AddComponent<RawImage>()->texture = target;

  // A single frame must be enough, so the second camera's target has to be drawn before the image
  // that shows it.
  auto img = Frame();
  EXPECT_TRUE(IsColor(img->GetPixel32(560, 1130), 255, 235, 4, 6));
  EXPECT_TRUE(IsColor(img->GetPixel32(450, 1130), 0, 0, 0, 4))
      << "the main camera's picture elsewhere";
  // Reads the target itself, which separates a wrong picture in the texture from a wrong drawing
  // of it on the canvas.
  auto read = render->ReadPixels(*target);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Width(), 64);
  EXPECT_TRUE(IsColor(read->GetPixel32(10, 10), 255, 235, 4, 6));
}

TEST_F(RenderPixelTest, AScheduledScreenshotIsWrittenOnceItsTimeComes) {
  MakeCamera();
  Box({}, Color::Red());
  // The test creates no "shots" folder, so writing the file has to cope with that.
  auto file = world.DataDir() / "shots" / "frame.png";
  render->ScheduleScreenshot(file, 0.1);
  // Three steps must end before 0.1 seconds and the seven in all must pass it. Both numbers depend
  // on the length of the world's step.
  world.Step(3);
  EXPECT_TRUE(render->ScreenshotPending());
  EXPECT_FALSE(std::filesystem::exists(file));
  world.Step(4);
  EXPECT_TRUE(render->ScreenshotWritten());
  SDL_Surface* s = IMG_Load(file.string().c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, Screen::kWidth);
  EXPECT_EQ(s->h, Screen::kHeight);
  // After conversion the bytes of a pixel are red, green, blue, alpha in that order, whatever
  // layout the image loader chose.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  // Address of the centre pixel: rows advance by the pitch, which may include padding, and columns
  // by 4 bytes.
  auto* px = static_cast<std::uint8_t*>(rgba->pixels) +
             static_cast<std::ptrdiff_t>(Screen::kHeight / 2) * rgba->pitch +
             static_cast<std::ptrdiff_t>(Screen::kWidth / 2) * 4;
  EXPECT_GT(px[0], 150);
  EXPECT_LT(px[1], 30);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
}

TEST_F(RenderPixelTest, AScreenshotThatCannotBeWrittenSaysWhichFile) {
  MakeCamera();
  // An ordinary file stands where the path needs a folder, so the write fails on any platform and
  // whatever rights the user has.
  auto blocker = world.DataDir() / "file";
  {
    std::FILE* f = std::fopen(blocker.string().c_str(), "w");
    std::fclose(f);
  }
  // With a time of 0 the screenshot is due at once, so one step is enough to make it fail.
  render->ScheduleScreenshot(blocker / "shot.png", 0);
  world.Step();
  EXPECT_FALSE(render->ScreenshotWritten());
  // The message must carry the full path, as a bare reason would not tell the user which file was
  // meant.
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, (blocker / "shot.png").string()));
}

}  // namespace
