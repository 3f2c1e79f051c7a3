#include "engine/render/RenderSystem.hpp"

#include <algorithm>

#include "engine/Log.hpp"
#include "engine/Systems.hpp"
#include "engine/Time.hpp"
#include "engine/platform/Display.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/NullBackend.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiPainter.hpp"
#include "engine/ui/UiTree.hpp"
#include "engine/ui/WorldText.hpp"

namespace engine {

namespace {
// What shows where no camera draws.
constexpr Color32 kEmpty{18, 20, 28, 255};

std::unique_ptr<RenderBackend> BackendFor(const SystemsConfig& config, Display* display) {
  if (config.headless) return std::make_unique<NullBackend>();
  std::unique_ptr<RenderBackend> b;
  if (!display)
    Log::Error("Render: this platform has no display");
  else if (config.window)
    b = display->OpenWindow();
  else
    b = display->OpenSurface();
  if (!b) {
    Log::Error("Render: nothing will be drawn");
    return std::make_unique<NullBackend>();
  }
  return b;
}
}  // namespace

RenderSystem::RenderSystem(const SystemsConfig& config, Display* display)
    : backend_(BackendFor(config, display)) {}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<RenderSystem>();
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

// Takes ownership and needs a non-null feature. The returned reference survives later additions,
// because the vector moves only the pointers.
RenderFeature& RenderSystem::AddFeature(std::unique_ptr<RenderFeature> feature) {
  feature->Create();
  features_.push_back(std::move(feature));
  return *features_.back();
}

void RenderSystem::BeginFrame() { backend_->PollEvents(); }

void RenderSystem::DrawCamera(Camera& camera, const Camera* main) {
  RenderDevice& device = *backend_->Device();
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    Color32 bg = Color32::From(camera.backgroundColor);
    bg.a = 255;
    device.Clear(bg);
  }
  const int width = camera.PixelWidth(), height = camera.PixelHeight();
  passes_.Clear();
  const RenderingData data{&camera, width, height};
  for (auto& f : features_) f->AddRenderPasses(passes_, data);
  passes_.SortByEvent();
  GeometryPass::Stats g = geometry_.Draw(device, camera, width, height, passes_.Passes());
  ++stats_.cameras;
  stats_.renderers += g.renderers;
  stats_.triangles += g.triangles;
  stats_.geometryCalls += g.calls;
  if (&camera != main) return;
  // World texts far to near, over the 3D picture.
  auto texts = ui::WorldText::All();
  std::vector<std::pair<float, ui::WorldText*>> order;
  order.reserve(texts.size());
  for (auto* t : texts) order.emplace_back(t->ScreenPosition(camera).z, t);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  ui::UiPainter painter(device, camera.PixelHeight());
  for (auto& [z, t] : order)
    if (t->Draw(painter, camera)) ++stats_.worldTexts;
}

void RenderSystem::Render() {
  RenderDevice* device = backend_->Device();
  if (!device) return;
  stats_ = {};
  auto cameras = Camera::AllCameras();
  const Camera* main = Camera::Main();

  // Cameras drawing into textures first, so raw images show this frame's picture.
  for (Camera* c : cameras) {
    if (!c->TargetTexture()) continue;
    DeviceTexture* t = c->TargetTexture()->Upload(*device);
    if (!t || !device->SetTarget(t)) continue;
    DrawCamera(*c, main);
  }

  device->SetTarget(nullptr);
  bool cleared = false;
  for (Camera* c : cameras) {
    if (c->TargetTexture()) continue;
    if (!cleared && c->clearFlags != CameraClearFlags::SolidColor) device->Clear(kEmpty);
    DrawCamera(*c, main);
    cleared = true;
  }
  if (!cleared) device->Clear(kEmpty);

  ui::UiPainter painter(*device, Screen::kHeight);
  // Walked afresh: tweens and animators have moved things since the pointer events.
  ui::UiTree::Invalidate();
  for (const ui::UiElement& e : ui::UiTree::Current()) {
    if (e.alpha <= 0.002f) continue;  // a hidden group draws nothing
    e.graphic->Draw(painter, e);
    ++stats_.uiElements;
  }

  if (shot_ && !shot_->done && Time::UnscaledTime() + 1e-9 >= shot_->at) {
    shot_->done = true;
    auto image = CaptureScreen();
    shot_->ok = image && Screenshot::SavePng(*image, shot_->file);
    if (shot_->ok) Log::Info("Screenshot written to " + shot_->file.string());
  }
  backend_->Present();
}

void RenderSystem::ScheduleScreenshot(std::filesystem::path file, double atSeconds) {
  if (!Draws())
    Log::Error("Screenshot " + file.string() + ": this run draws nothing (headless renderer)");
  // Replaces any earlier request. While nothing is drawn the shot stays pending, since Render
  // returns before reaching it.
  shot_ = Shot{std::move(file), atSeconds};
}

std::unique_ptr<Texture2D> RenderSystem::ReadTarget(DeviceTexture* target, int width, int height) {
  RenderDevice* device = backend_->Device();
  if (!device) return nullptr;
  std::vector<Color32> top;
  if (!device->ReadPixels(target, width, height, top)) return nullptr;
  auto image = std::make_unique<Texture2D>(width, height);
  std::vector<Color32> rows(top.size());
  const auto w = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y)
    std::copy_n(
        top.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * w), w,
        rows.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * w));
  image->SetPixels32(std::move(rows));
  image->Apply();
  return image;
}

std::unique_ptr<Texture2D> RenderSystem::CaptureScreen() {
  if (!Draws()) return nullptr;
  return ReadTarget(nullptr, Screen::kWidth, Screen::kHeight);
}

std::unique_ptr<Texture2D> RenderSystem::ReadPixels(RenderTexture& texture) {
  RenderDevice* device = backend_->Device();
  if (!device) return nullptr;
  DeviceTexture* t = texture.Upload(*device);
  if (!t) return nullptr;
  return ReadTarget(t, texture.Width(), texture.Height());
}

void RenderSystem::RenderCamera(Camera& camera) {
  RenderDevice* device = backend_->Device();
  if (!device) return;
  DeviceTexture* previous = device->Target();
  DeviceTexture* target =
      camera.TargetTexture() ? camera.TargetTexture()->Upload(*device) : nullptr;
  if (camera.TargetTexture() && !target) return;
  device->SetTarget(target);
  DrawCamera(camera, Camera::Main());
  device->SetTarget(previous);
}

}  // namespace engine
