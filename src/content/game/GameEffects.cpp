#include "content/game/GameEffects.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "content/game/GameLook.hpp"
#include "engine/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/camera/BlurBackdrop.hpp"
#include "game/camera/BlurCameraFollow.hpp"
#include "game/camera/BlurImage.hpp"
#include "game/camera/BlurTextureSize.hpp"
#include "game/camera/VSBlur.hpp"
#include "game/camera/VSGlobalCameraController.hpp"
#include "game/effects/ImitationWater.hpp"

namespace content::game {

namespace {

using namespace engine;

// The panels the blurred picture lies behind.
constexpr const char* kBlurredPanels[] = {"panelPauseLevel", "panelSettingsGame",
                                          "panelCompletedUI", "panelLevelLose"};

Camera* SceneMainCamera(Scene& scene) {
  for (const auto& o : scene.Objects())
    if (o->CompareTag("MainCamera"))
      if (auto* camera = o->GetComponent<Camera>()) return camera;
  return Camera::Main();
}

// Ripples running across the flow with a slow wobble, tiling seamlessly.
std::shared_ptr<Texture2D> WaveTexture() {
  static std::shared_ptr<Texture2D> texture = [] {
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    const Color deep = Color::FromRgb(0x1f6fb2), light = Color::FromRgb(0x7fd0f5);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
        const float wobble = 0.08f * std::sin(2 * kPi * 2 * u);
        const float crest = 0.5f + 0.5f * std::sin(2 * kPi * (3 * v + wobble));
        const float sparkle = 0.5f + 0.5f * std::sin(2 * kPi * (5 * u + 2 * v));
        t->SetPixel(x, y,
                    Color::Lerp(deep, light, std::pow(crest, 3.0f) * (0.6f + 0.4f * sparkle)));
      }
    t->Apply();
    return t;
  }();
  return texture;
}

void AddCamera(Scene& scene, Camera* main) {
  SceneObject& o = scene.CreateObject("VSGlobalCameraController");
  o.AddComponent<vs::VSGlobalCameraController>()->mainCamera = main;
}

// The second camera draws the scene small; scaled up to the screen that is the blur.
void AddBlur(Scene& scene, Transform& canvasRoot, Camera* main) {
  auto material = std::make_shared<Material>(Color::White(), "Blur");
  SceneObject& o = scene.CreateObject("BlurCamera");
  auto* camera = o.AddComponent<Camera>();
  camera->depth = -1;
  camera->SetEnabled(false);  // drawn only while the blurred picture shows
  o.AddComponent<vs::BlurCameraFollow>()->target = main;
  auto* blur = o.AddComponent<vs::VSBlur>();
  blur->blurCamera = camera;
  blur->blurMaterial = material;
  auto* size = o.AddComponent<vs::BlurTextureSize>();
  size->targetCamera = main;
  size->blurCamera = camera;

  // Under the lowest of the panels, over the HUD: the whole scene behind a panel is blurred.
  SceneObject& imageObject = ui::CreateUiObject("BlurBackground", canvasRoot);
  ui::RectOf(imageObject).Stretch();
  auto* image = imageObject.AddComponent<vs::BlurImage>();
  image->raycastTarget = false;
  imageObject.SetActive(false);
  auto* backdrop = o.AddComponent<vs::BlurBackdrop>();
  backdrop->image = image;
  backdrop->blurCamera = camera;
  backdrop->blurMaterial = material;
  int lowest = canvasRoot.ChildCount() - 1;
  for (const char* name : kBlurredPanels) {
    Transform* panel = canvasRoot.Find(name);
    if (!panel) {
      Log::Error(std::string("GameEffects: no panel ") + name + " under " +
                 canvasRoot.Owner().Name() + "; the blur will not show behind it");
      continue;
    }
    backdrop->panels.emplace_back(&panel->Owner());
    lowest = std::min(lowest, panel->GetSiblingIndex());
  }
  imageObject.GetTransform().SetSiblingIndex(lowest);
}

struct WaterPatch {
  const char* name;
  Vec3 centre;
  Vec2 size;  // metres, x by z
};
// Canals outside the posts along both sides, and a moat beyond the road's far end joining them.
constexpr WaterPatch kWater[] = {
    {"Water Left", {-9.6f, 0.0f, 13.25f}, {9.0f, 38.5f}},
    {"Water Right", {9.6f, 0.0f, 13.25f}, {9.0f, 38.5f}},
    {"Water Far", {0.0f, 0.0f, 39.5f}, {28.2f, 14.0f}},
};
constexpr float kRippleMetres = 4.5f;  // one tile of the wave texture

void AddWater(Scene& scene) {
  auto look = std::make_shared<Material>(Color::White(), "Water");
  look->mainTexture = WaveTexture();
  look->unlit = true;
  Transform& root = scene.CreateObject("Water").GetTransform();
  for (const WaterPatch& w : kWater) {
    // Over the meadow, beside the road: the painter's order puts flat ground layers by order.
    SceneObject& o = Part(root, w.name, PrimitiveType::Plane, w.centre,
                          {w.size.x / 10, 1, w.size.y / 10}, look, -2);
    auto& material = o.GetComponent<MeshRenderer>()->InstanceMaterial();
    material.mainTextureScale = {std::round(w.size.x / kRippleMetres),
                                 std::round(w.size.y / kRippleMetres)};
    o.AddComponent<vs::ImitationWater>();
  }
}

}  // namespace

void AddGameEffects(Scene& scene, Transform& canvasRoot) {
  Camera* main = SceneMainCamera(scene);
  if (!main) Log::Error("GameEffects: the scene has no main camera; no blur is made");
  AddCamera(scene, main);
  if (main) AddBlur(scene, canvasRoot, main);
  AddWater(scene);
}

}  // namespace content::game
