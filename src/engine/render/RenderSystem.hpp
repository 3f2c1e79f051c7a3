#pragma once
// Draws each frame: cameras with target textures first (so raw images show this frame), then
// the screen's cameras in depth order with the main camera's world texts, then the canvases.
// Headless runs get the null backend and draw nothing; the UI still lays itself out and takes
// pointer input. A scheduled screenshot is read back after drawing, before presenting.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/render/GeometryPass.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderFeature.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

struct SystemsConfig;
class Camera;
class RenderTexture;

class Display;

class RenderSystem : public EngineSystem {
 public:
  // Headless (or without a display): the null backend. A window when asked for one, otherwise
  // an offscreen surface.
  RenderSystem(const SystemsConfig& config, Display* display);
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
  ~RenderSystem() override;

  static RenderSystem* Current();

  RenderBackend& Backend() const { return *backend_; }
  void SetBackend(std::unique_ptr<RenderBackend> backend);
  // False for the null backend.
  bool Draws() const { return backend_->Device() != nullptr; }

  // Creates the feature and asks it for passes on every camera from the next frame on.
  RenderFeature& AddFeature(std::unique_ptr<RenderFeature> feature);
  template <class T>
  T* GetFeature() const {
    for (const auto& f : features_)
      if (auto* t = dynamic_cast<T*>(f.get())) return t;
    return nullptr;
  }

  void BeginFrame() override;
  void Render() override;

  struct FrameStats {
    int cameras = 0;
    int renderers = 0;
    int triangles = 0;
    int geometryCalls = 0;
    int worldTexts = 0;
    int uiElements = 0;
  };
  const FrameStats& LastFrame() const { return stats_; }

  // Writes the first frame drawn at or after that many unscaled seconds to a PNG.
  void ScheduleScreenshot(std::filesystem::path file, double atSeconds);
  bool ScreenshotPending() const { return shot_ && !shot_->done; }
  bool ScreenshotWritten() const { return shot_ && shot_->done && shot_->ok; }

  // The last frame drawn, as it will be presented; null when nothing is drawn.
  std::unique_ptr<Texture2D> CaptureScreen();
  // Draws one camera now, into its target texture (or the frame).
  void RenderCamera(Camera& camera);
  // What a render texture holds now; null when nothing is drawn.
  std::unique_ptr<Texture2D> ReadPixels(RenderTexture& texture);

 private:
  void DrawCamera(Camera& camera, const Camera* main);
  std::unique_ptr<Texture2D> ReadTarget(DeviceTexture* target, int width, int height);

  std::unique_ptr<RenderBackend> backend_;
  GeometryPass geometry_;
  std::vector<std::unique_ptr<RenderFeature>> features_;
  RenderPassQueue passes_;
  FrameStats stats_;
  struct Shot {
    std::filesystem::path file;
    double at = 0;
    bool done = false;
    bool ok = false;
  };
  std::optional<Shot> shot_;
};

}  // namespace engine
