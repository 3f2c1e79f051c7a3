#pragma once
// The 3D part of a frame for one camera: every visible renderer is projected on the CPU,
// back faces and off-screen triangles are dropped, each face is lit flat by the one
// directional light, and the triangles are drawn far to near (painter's order), opaque, in
// as few device draws as the textures allow. Render passes add their triangles to the same
// sort before it is drawn.
#include <span>
#include <string_view>
#include <vector>

#include "engine/Math.hpp"
#include "engine/platform/RenderDevice.hpp"

namespace engine {

class Camera;
class Mesh;
class Renderer;
class RenderPass;
struct FilteringSettings;

class GeometryPass {
 public:
  struct Stats {
    int renderers = 0;  // drawn (not culled)
    int triangles = 0;  // sent to the device
    int calls = 0;      // the device's draw calls
  };
  // Draws into the device's current target, which is width x height pixels.
  Stats Draw(RenderDevice& device, const Camera& camera, int width, int height,
             std::span<RenderPass* const> passes = {});

  // For the passes, while Draw runs: the kept renderers whose material carries `pass`, drawn
  // in that pass.
  void DrawRenderers(std::string_view pass, const FilteringSettings& filtering);

 private:
  struct Kept {
    Renderer* renderer;
    float centreZ;  // of its bounds, camera space
  };
  // The mesh's back faces pushed out a few pixels, in the outline colour, sorted just behind
  // the renderer's own faces so they show only round its silhouette.
  void DrawOutline(const Kept& kept);
  // The side planes of the view volume, through the camera.
  struct ViewVolume {
    float tx = 0, ty = 0;  // half the view's width and height at a distance of one
    float nx = 0, ny = 0;  // scale a plane's distance to a true one
  };
  struct Lighting {
    Vec3 toLight;  // camera space
    Color color = Color::White();
    float intensity = 1;
    float ambient = 0.45f;
  };
  // The camera's projection for a width x height target; returns its view volume.
  ViewVolume SetUpView(const Camera& camera, int width, int height);
  // The main light, or the default one, seen from the camera.
  Lighting SceneLighting() const;
  // Whether the mesh's bounding sphere under mv reaches into the view; centreZ is its centre's
  // distance either way.
  bool InView(const Mesh& mesh, const Mat4& mv, const ViewVolume& volume, float& centreZ) const;
  // The renderer's front faces, lit and cut to the view, added to the sort.
  void Project(RenderDevice& device, const Renderer& renderer, const Mesh& mesh, const Mat4& mv,
               const Lighting& lighting);
  void SortTriangles();
  // Draws the sorted triangles; returns the device's draw calls.
  int Flush(RenderDevice& device);
  struct ClipVertex {
    Vec3 p;   // camera space, or screen space once projected
    Vec2 uv;  // texture coordinates, top-left origin
  };
  struct Triangle {
    int order;  // the renderer's sorting order
    float depth;
    int first;  // index of its first vertex in vertices_
    DeviceTexture* texture;
  };
  // A triangle grows by one corner per cut; four texture cuts, the near plane and four screen
  // edges stay well inside this.
  static constexpr int kMaxPolygon = 20;
  void SubmitTextured(const ClipVertex* triangle, float depth, Color32 color,
                      DeviceTexture* texture);
  void Submit(const ClipVertex* poly, int count, float depth, Color32 color,
              DeviceTexture* texture);
  void Emit(const ClipVertex* poly, int count, float depth, Color32 color, DeviceTexture* texture);
  // The convex screen polygon as a fan of triangles.
  void EmitFan(const ClipVertex* poly, int count, float depth, Color32 color,
               DeviceTexture* texture);

  int order_ = 0;  // of the renderer being projected

  float width_ = 0, height_ = 0;
  float focalX_ = 0, focalY_ = 0;
  float nearZ_ = 0.3f;
  float farZ_ = 1000;
  float focal_ = 1;  // 1 / tan(half the vertical field of view)
  Mat4 viewMatrix_;
  std::vector<Kept> kept_;
  std::vector<Vec3> push_;  // per welded corner, camera space
  std::vector<Vec3> view_;
  std::vector<Triangle> triangles_;
  std::vector<Vertex> vertices_;
  std::vector<Vertex> sorted_;
  std::vector<GeometryRun> runs_;
};

}  // namespace engine
