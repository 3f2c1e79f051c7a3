// On the software renderer the geometry pass fills flat faces straight into the frame's pixels
// when it can: the picture must be the one SDL's own triangles draw, pixel for pixel.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/GeometryPass.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderFixture.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Texture2D.hpp"
#include "platform/desktop/SdlRenderDevice.hpp"

using namespace engine;
using desktop::SdlRenderDevice;
using testing_support::RenderFixture;

namespace {

class FlatFillTest : public RenderFixture {
 protected:
  // A ground plane running past every edge of the view and under the camera (cut by the near
  // plane), a tilted slab filling much of the screen, and a row of turned boxes.
  void BuildScene() {
    MakeCamera({0.3f, 6.5f, -7.2f}, {0.2f, 0, 6});
    auto& ground = CreatePrimitive(PrimitiveType::Plane, "Ground", nullptr,
                                   std::make_shared<Material>(Color::FromRgb(0x648e44)));
    ground.GetTransform().SetLocalScale({6, 1, 8});
    auto& slab = CreatePrimitive(PrimitiveType::Box, "Slab", nullptr,
                                 std::make_shared<Material>(Color::FromRgb(0x444955)));
    slab.GetTransform().SetPosition({-0.7f, 0.2f, 4});
    slab.GetTransform().SetRotation(Quat::Euler(8, 23, 5));
    slab.GetTransform().SetLocalScale({5.3f, 0.4f, 9.1f});
    for (int i = 0; i < 7; ++i) {
      auto& box =
          CreatePrimitive(PrimitiveType::Box, "Box", nullptr,
                          std::make_shared<Material>(Color::FromRgb(i % 2 ? 0x2f7bff : 0xff3b30)));
      box.GetTransform().SetPosition({-3.1f + 1.03f * static_cast<float>(i), 0.6f, 1.7f});
      box.GetTransform().SetRotation(Quat::Euler(0, 17.0f * static_cast<float>(i), 0));
    }
  }

  // Water-like planes under an offset, tiled texture, so the pass cuts them into many textured
  // pieces. Each texel's red and green say which texel it is.
  static constexpr int kTexels = 8;
  void BuildTexturedScene() {
    MakeCamera({0.3f, 6.5f, -7.2f}, {0.2f, 0, 6});
    auto texture = std::make_shared<Texture2D>(kTexels, kTexels);
    for (int y = 0; y < kTexels; ++y)
      for (int x = 0; x < kTexels; ++x)
        texture->SetPixel32(x, y,
                            Color32{static_cast<std::uint8_t>(1 + x * 16),
                                    static_cast<std::uint8_t>(1 + y * 16), 200, 255});
    texture->filterMode = FilterMode::Point;
    texture->Apply();
    for (int i = 0; i < 2; ++i) {
      auto mat = std::make_shared<Material>(Color::White());
      mat->mainTexture = texture;
      mat->unlit = true;
      mat->mainTextureOffset = {0.37f * static_cast<float>(i + 1), 0.61f};
      mat->mainTextureScale = {1.0f + static_cast<float>(i), 1.5f};
      auto& water = CreatePrimitive(PrimitiveType::Plane, "Water", nullptr, mat);
      water.GetTransform().SetPosition({-2.5f + 5.0f * static_cast<float>(i), 0, 3});
      water.GetTransform().SetRotation(Quat::Euler(0, 11.0f + 20.0f * static_cast<float>(i), 0));
      water.GetTransform().SetLocalScale({0.45f, 1, 0.7f});
    }
  }

  struct Target {
    // direct: the device may write the surface's pixels itself.
    explicit Target(bool direct) {
      surface = SDL_CreateRGBSurfaceWithFormat(0, Screen::kWidth, Screen::kHeight, 32,
                                               SDL_PIXELFORMAT_ARGB8888);
      renderer = SDL_CreateSoftwareRenderer(surface);
      device = std::make_unique<SdlRenderDevice>(renderer, nullptr, direct ? surface : nullptr);
    }
    ~Target() {
      device.reset();
      SDL_DestroyRenderer(renderer);
      SDL_FreeSurface(surface);
    }
    std::vector<Uint32> Pixels() const {
      std::vector<Uint32> out(static_cast<std::size_t>(surface->w) *
                              static_cast<std::size_t>(surface->h));
      for (int y = 0; y < surface->h; ++y)
        SDL_memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w),
                   static_cast<const Uint8*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(y) * surface->pitch,
                   static_cast<std::size_t>(surface->w) * 4);
      return out;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderDevice> device;
  };

  enum class Way { SdlTriangles, Direct };
  std::vector<Uint32> Draw(Way way) {
    Target target(way == Way::Direct);
    target.device->Clear(Color32{0, 0, 0, 255});
    GeometryPass pass;
    pass.Draw(*target.device, *Camera::Main(), Screen::kWidth, Screen::kHeight, {});
    SDL_RenderFlush(target.renderer);
    return target.Pixels();
  }
};

TEST_F(FlatFillTest, FlatFacesFilledDirectlyArePixelForPixelWhatSdlDraws) {
  BuildScene();
  world.Step();
  const auto reference = Draw(Way::SdlTriangles);
  std::size_t covered = 0;
  for (Uint32 p : reference) covered += (p & 0xffffff) != 0;
  ASSERT_GT(covered, reference.size() / 2) << "the scene covers most of the screen";

  const auto direct = Draw(Way::Direct);
  std::size_t differ = 0;
  for (std::size_t i = 0; i < reference.size(); ++i) differ += direct[i] != reference[i];
  EXPECT_EQ(differ, 0u);
}

TEST_F(FlatFillTest, TexturedFacesFilledDirectlyTakeSdlsTexelOrOneNextToIt) {
  BuildTexturedScene();
  world.Step();
  const auto reference = Draw(Way::SdlTriangles);
  const auto direct = Draw(Way::Direct);
  auto texel = [](Uint32 p, int shift) { return static_cast<int>((p >> shift) & 0xff) / 16; };
  std::size_t covered = 0, coverageDiffers = 0, texelDiffers = 0, farOff = 0;
  for (std::size_t i = 0; i < reference.size(); ++i) {
    const bool inRef = (reference[i] & 0xffffff) != 0, inDirect = (direct[i] & 0xffffff) != 0;
    covered += inRef;
    coverageDiffers += inRef != inDirect;
    if (!inRef || !inDirect) continue;
    const int dx = std::abs(texel(reference[i], 16) - texel(direct[i], 16));
    const int dy = std::abs(texel(reference[i], 8) - texel(direct[i], 8));
    texelDiffers += dx + dy > 0 || (reference[i] & 0xff) != (direct[i] & 0xff);
    farOff += dx > 1 || dy > 1 || (reference[i] & 0xff) != (direct[i] & 0xff);
  }
  ASSERT_GT(covered, reference.size() / 4) << "the water covers much of the screen";
  // The same pixels; where the coordinates cross into the next texel may fall a pixel or two
  // apart from SDL's (texels here are many pixels wide), never more than a texel off but on a
  // few pixels of a sliver.
  EXPECT_EQ(coverageDiffers, 0u);
  EXPECT_LE(farOff, covered / 10000) << farOff;
  EXPECT_LT(texelDiffers, covered * 2 / 5) << texelDiffers << " of " << covered;
}

}  // namespace
