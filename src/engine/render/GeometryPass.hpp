#pragma once
// The 3D part of a frame for one camera: every visible renderer is projected on the CPU,
// back faces and off-screen triangles are dropped, each face is lit flat by the one
// directional light, and the triangles are drawn far to near (painter's order), opaque, in
// as few SDL_RenderGeometry calls as the textures allow.
#include <SDL.h>

#include <vector>

#include "engine/Math.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

class Camera;

class GeometryPass {
 public:
  struct Stats {
    int renderers = 0;  // drawn (not culled)
    int triangles = 0;  // sent to SDL
    int calls = 0;      // SDL_RenderGeometry calls
  };
  // Draws into the renderer's current target, which is width x height pixels.
  Stats Draw(const RenderDevice& device, const Camera& camera, int width, int height);

 private:
  struct ClipVertex {
    Vec3 p;   // camera space, or screen space once projected
    Vec2 uv;  // SDL texture coordinates
  };
  struct Triangle {
    int order;  // the renderer's sorting order
    float depth;
    int first;  // index of its first vertex in vertices_
    SDL_Texture* texture;
  };
  // A triangle grows by one corner per cut; four texture cuts, the near plane and four screen
  // edges stay well inside this.
  static constexpr int kMaxPolygon = 20;
  void SubmitTextured(const ClipVertex* triangle, float depth, SDL_Color color,
                      SDL_Texture* texture);
  void Submit(const ClipVertex* poly, int count, float depth, SDL_Color color,
              SDL_Texture* texture);
  void Emit(const ClipVertex* poly, int count, float depth, SDL_Color color, SDL_Texture* texture);
  int order_ = 0;  // of the renderer being projected
  bool reportedFailure_ = false;

  float width_ = 0, height_ = 0;
  float focalX_ = 0, focalY_ = 0;
  float nearZ_ = 0.3f;
  std::vector<Vec3> view_;
  std::vector<Triangle> triangles_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_Vertex> sorted_;
};

}  // namespace engine
