#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/render/RenderFixture.hpp"
#include "engine/render/Screen.hpp"
#include "support/TestWorld.hpp"
#include "util/TovuIconManager.hpp"
#include "util/TovuScreenUtil.hpp"
#include "util/TovuSpritesUtil.hpp"
#include "util/TovuTransformEx.hpp"

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using tovu::TovuIconManager;
using Filter = tovu::TovuIconManager::ImageFilterMode;

namespace {

// Red channel 10 * (column + 3 * row), so every pixel of the 3 x 3 texture is told apart.
Texture2D Ramp3x3() {
  Texture2D t(3, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      t.SetPixel32(c, r, Color32{static_cast<std::uint8_t>(10 * (c + 3 * r)), 0, 0, 255});
  return t;
}

// Keeps the order of GetPixels32, so index = column + width * row. The red channel is enough, as
// the ramp leaves green and blue at 0.
std::vector<int> Reds(const Texture2D& t) {
  std::vector<int> out;
  for (const Color32& p : t.GetPixels32()) out.push_back(p.r);
  return out;
}

class IconCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { TovuIconManager::ClearCaches(); }
  void TearDown() override { TovuIconManager::ClearCaches(); }
  testing_support::TestWorld world;  // its platform reads the image files
};

}  // namespace

TEST(TovuIconManagerTest, AThreeByThreeTextureHalvedIsTwoByTwoWithEachFilter) {
  const Texture2D source = Ramp3x3();
  struct Case {
    Filter mode;
    std::vector<int> reds;  // row-major, bottom row first
  };
  // Halving 3 gives 1.5, which becomes 2 pixels, set 1.5 source pixels apart. The last pixel shows
  // the difference: nearest reads (2, 2) = 80, the second filter averages 40, 50, 70 and 80 to 60,
  // and the box averages the whole texture to 40.
  const Case cases[] = {
      // Positions 0 and 1.5: nearest rounds 1.5 to 2.
      {Filter::Nearest, {0, 20, 60, 80}},
      // Between columns 1 and 2 (and rows 1 and 2) half way.
      {Filter::Biliner, {0, 15, 45, 60}},
      // Half-boxes of 0.75: column 0 alone, or columns 0 to 2.
      {Filter::Average, {0, 10, 30, 40}},
  };
  for (const Case& c : cases) {
    auto out = TovuIconManager::ResizeTexture(source, c.mode, 0.5f);
    ASSERT_EQ(out->Width(), 2);
    ASSERT_EQ(out->Height(), 2);
    EXPECT_EQ(Reds(*out), c.reds) << static_cast<int>(c.mode);
  }
}

TEST(TovuIconManagerTest, EnlargingSamplesTheEdgeInsteadOfReadingPastIt) {
  Texture2D source(2, 1);
  source.SetPixel32(0, 0, Color32{0, 0, 0, 255});
  source.SetPixel32(1, 0, Color32{200, 0, 0, 255});
  for (Filter mode : {Filter::Nearest, Filter::Biliner, Filter::Average}) {
    // Doubling 2 x 1 gives 4 x 2. The upper row sits at 0.5, whose ceiling is row 1, so the single
    // source row has to be clamped as well as the columns.
    auto out = TovuIconManager::ResizeTexture(source, mode, 2.0f);
    ASSERT_EQ(out->Width(), 4);
    ASSERT_EQ(out->Height(), 2);
    // Column 3 sits at 1.5: its ceiling and its rounding both land on column 2, past the edge.
    for (int row = 0; row < 2; ++row)
      EXPECT_EQ(out->GetPixel32(3, row), (Color32{200, 0, 0, 255})) << static_cast<int>(mode);
  }
  // A width of two billion pixels must be refused before any memory is asked for.
  EXPECT_THROW(TovuIconManager::ResizeTexture(source, Filter::Nearest, 1e9f),
               std::invalid_argument);
  EXPECT_EQ(TovuIconManager::ResizeTexture(source, Filter::Nearest, 0)->Width(), 1)
      << "at least one pixel";
}

TEST(TovuIconManagerTest, ResizeTakesThePixelUnderEachCentre) {
  Texture2D source = Ramp3x3();
  // Column k reads at (k + 0.5) * 3 / 6, that is 0.25, 0.75, 1.25 and so on, giving columns 0, 0,
  // 1, 1, 2, 2. The single row reads at 1.5, which is row 1 with reds 30, 40 and 50.
  auto out = TovuIconManager::Resize(source, 6, 1);
  // Resize changes the filter mode of the texture it is given, so callers see this side effect on
  // their source.
  EXPECT_EQ(source.filterMode, engine::FilterMode::Point);
  EXPECT_EQ(Reds(*out), (std::vector<int>{30, 30, 40, 40, 50, 50}));
}

TEST(TovuIconManagerTest, HtmlColoursInEveryNotationAndTheRestRefused) {
  struct Case {
    const char* text;
    Color32 color;
  };
  // In the three- and four-digit forms a digit stands for itself twice: the 8 in "#f008" is 0x88 =
  // 136. Hex digits are read in either case, and without alpha digits the colour is opaque.
  const Case good[] = {
      {"#F00", {255, 0, 0, 255}},      {"#f008", {255, 0, 0, 136}},
      {"#00FF7f", {0, 255, 127, 255}}, {"#11223344", {17, 34, 51, 68}},
      {"red", {255, 0, 0, 255}},       {"DarkBlue", {0, 0, 160, 255}},
      {"grey", {128, 128, 128, 255}},  {"magenta", {255, 0, 255, 255}},
  };
  for (const Case& c : good) {
    Color out = Color::Clear();
    ASSERT_TRUE(TovuIconManager::TryParseHtmlString(c.text, out)) << c.text;
    EXPECT_EQ(Color32::From(out), c.color) << c.text;
  }
  // The whole text has to match: a known name followed by more letters, a space at either end or a
  // digit count other than 3, 4, 6 or 8 is refused.
  for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#GGG", "FF0000", "reddish", " red",
                          "#FF0000 ", "##F00"}) {
    // Green is neither the default fallback nor the one passed below, so a failed parse that wrote
    // to its output would show.
    Color out = Color::Green();
    EXPECT_FALSE(TovuIconManager::TryParseHtmlString(bad, out)) << bad;
    EXPECT_EQ(out, Color::Green()) << bad;
    EXPECT_EQ(TovuIconManager::GetColorFromHtml(bad), Color::Black()) << bad;
    EXPECT_EQ(TovuIconManager::GetColorFromHtml(bad, Color::White()), Color::White()) << bad;
  }
}

TEST_F(IconCacheTest, OneColourTexturesAreKeptByKeyAndCollidingKeysShareTheFirst) {
  auto red = TovuIconManager::GetIconFromHtmlColorString("#FF0000");
  ASSERT_EQ(red->Width(), 1);
  EXPECT_EQ(red->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
  // The key is built from the parsed colour and not from the text, so two spellings of one colour
  // meet in one entry.
  EXPECT_EQ(TovuIconManager::GetIconFromHtmlColorString("red"), red) << "the same texture";
  EXPECT_EQ(TovuIconManager::GetIconFromHtmlColorString("nonsense")->GetPixel32(0, 0),
            (Color32{0, 0, 0, 255}))
      << "black when the text is no colour";

  // A green of 0.001 adds 10 to the key, as one more pixel of width does.
  auto greenish = TovuIconManager::GetIcon(Color(0, 0.001f, 0, 0), 2, 1);
  // Asked for second, so the request for 3 x 1 gets the 2 x 1 texture already stored under that
  // key. Swapping the two calls would make both 3 wide.
  auto plain = TovuIconManager::GetIcon(Color(0, 0, 0, 0), 3, 1);
  EXPECT_EQ(TovuIconManager::IconKey(Color(0, 0.001f, 0, 0), 2, 1),
            TovuIconManager::IconKey(Color(0, 0, 0, 0), 3, 1));
  EXPECT_EQ(plain, greenish) << "colliding keys share the first texture made";
  EXPECT_EQ(plain->Width(), 2);
  EXPECT_NE(TovuIconManager::GetIcon(Color::Blue(), 4, 4), red);
  EXPECT_EQ(TovuIconManager::ColorIcons.size(), 4u) << "red, black, the shared one, blue";
}

TEST_F(IconCacheTest, TextureResourcesAreLoadedOnceAndAMissingOneIsAKeptBlank) {
  auto swatch = TovuIconManager::GetIconAtPath("icons/TestSwatch");
  EXPECT_EQ(swatch->Width(), 2);
  EXPECT_EQ(swatch->Height(), 3);
  EXPECT_EQ(TovuIconManager::GetIconAtPath("icons/TestSwatch"), swatch);
  auto missing = TovuIconManager::GetIconAtPath("icons/Missing");
  EXPECT_EQ(missing->Width(), 1);
  EXPECT_EQ(missing->Height(), 1);
  // The blank is stored under its path like a loaded texture, so a repeated request returns the
  // same object.
  EXPECT_EQ(TovuIconManager::GetIconAtPath("icons/Missing"), missing);
  EXPECT_EQ(TovuIconManager::GetIconAtPath("../README")->Width(), 1) << "no reading outside";
}

TEST(TovuIconManagerTest, SamplingRotationAndTheTurnedAxes) {
  const Texture2D ramp = Ramp3x3();
  // Coordinates are cut to whole pixels: column 1, row 2 holds 10 * (1 + 3 * 2) = 70.
  EXPECT_EQ(Color32::From(TovuIconManager::getPixel(ramp, 1.9f, 2.2f)).r, 70);
  // -0.1 would become column 0 if it were cut before the range check. -1e30 does not fit an int at
  // all, so the range has to be tested on the float.
  for (auto [x, y] : {std::pair{-0.1f, 0.0f}, {3.0f, 0.0f}, {0.0f, 3.0f}, {0.0f, -1e30f}})
    EXPECT_EQ(TovuIconManager::getPixel(ramp, x, y), Color::Clear()) << x << "," << y;
  EXPECT_NEAR(TovuIconManager::rot_x(90, 1, 0), 0, 1e-6);
  EXPECT_NEAR(TovuIconManager::rot_y(90, 1, 0), 1, 1e-6);
  EXPECT_NEAR(TovuIconManager::rot_x(180, 1, 2), -1, 1e-6);
  // At angle 0: destination (i, j) takes source (j + 1, i), so the last row is left clear.
  auto turned = TovuIconManager::Rotate(ramp, 0);
  // Destination (0, 0) takes source (1, 0) = 10, and (2, 1) takes (2, 2) = 80. (0, 2) would take
  // column 3, which is outside the texture and reads as clear.
  EXPECT_EQ(turned->GetPixel32(0, 0).r, 10);
  EXPECT_EQ(turned->GetPixel32(2, 1).r, 80);
  EXPECT_EQ(turned->GetPixel32(0, 2), (Color32{0, 0, 0, 0}));
}

TEST(TovuTransformExTest, ClearDestroysEveryChildAndReturnsTheSameTransform) {
  testing_support::TestWorld world;
  world.OpenEmptyScene();
  auto& parent = engine::CreateObject("Parent");
  parent.CreateChild("A").CreateChild("A1");
  parent.CreateChild("B");
  EXPECT_EQ(&tovu::TovuTransformEx::Clear(parent.GetTransform()), &parent.GetTransform());
  // The child count is read after a step, which gives the destruction of the children time to
  // finish.
  world.Step();
  EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
  tovu::TovuSpritesUtil::SpriteWithColor pair{nullptr, Color::Red()};
  EXPECT_EQ(pair.color, Color::Red());
}

class TovuScreenUtilTest : public testing_support::RenderFixture {};

TEST_F(TovuScreenUtilTest, TheScreenArrivesAtFullSizeOrShrunkToTheLongerSide) {
  MakeCamera().backgroundColor = Color::Red();
  struct Case {
    int maxSize, width, height;
  };
  // 0 means no limit, and a limit at or above the longer side changes nothing, so pictures are
  // never enlarged in these cases. For 640 the factor is 640 / 1280 = 0.5, which takes the width
  // from 720 to 360.
  const Case cases[] = {{0, 720, 1280}, {1280, 720, 1280}, {5000, 720, 1280}, {640, 360, 640}};
  for (const Case& c : cases) {
    // Declared afresh for each case, so a picture left from the case before cannot pass. The
    // callback holds it by reference and runs during Step, so it has to stay in scope until then.
    std::shared_ptr<Texture2D> shot;
    tovu::TovuScreenUtil::TakeScreenshot(
        c.maxSize, [&](std::shared_ptr<Texture2D> t) { shot = std::move(t); });
    EXPECT_EQ(shot, nullptr) << "at the end of the frame, not inside the call";
    world.Step();
    ASSERT_NE(shot, nullptr) << c.maxSize;
    EXPECT_EQ(shot->Width(), c.width) << c.maxSize;
    EXPECT_EQ(shot->Height(), c.height) << c.maxSize;
    EXPECT_TRUE(IsColor(shot->GetPixel32(10, 10), 255, 0, 0)) << "the drawn frame";
  }
}

TEST_F(TovuScreenUtilTest, ACameraPictureComesThroughATemporaryObjectThatRemovesItself) {
  engine::Camera& camera = MakeCamera();
  camera.backgroundColor = Color::Blue();
  std::shared_ptr<Texture2D> shot;
  int calls = 0;
  tovu::TovuScreenUtil::TakeScreenshot(camera, [&](std::shared_ptr<Texture2D> t) {
    shot = std::move(t);
    ++calls;
  });
  EXPECT_NE(engine::Engine::Get().FindObject("LmScreenshot"), nullptr);
  // Three frames leave room for the capture and the removal of the helper object, and would also
  // expose a callback that fires again.
  world.Step(3);
  EXPECT_EQ(calls, 1);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), engine::Screen::Width());
  EXPECT_EQ(shot->Height(), engine::Screen::Height());
  EXPECT_TRUE(IsColor(shot->GetPixel32(5, 5), 0, 0, 255));
  EXPECT_EQ(camera.TargetTexture(), nullptr) << "the camera draws to the screen again";
  EXPECT_EQ(engine::Engine::Get().FindObject("LmScreenshot"), nullptr);
}
