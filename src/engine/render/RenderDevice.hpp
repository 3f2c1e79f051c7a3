#pragma once
// The SDL renderer a backend draws with, plus a token that lives exactly as long as it does:
// textures made on it check the token before freeing themselves, since a renderer frees its
// own textures when it goes.
#include <SDL.h>

#include <memory>

namespace engine {

class RenderDevice {
 public:
  explicit RenderDevice(SDL_Renderer* renderer)
      : renderer_(renderer), life_(std::make_shared<char>(0)) {}
  SDL_Renderer* Renderer() const { return renderer_; }
  std::weak_ptr<const void> Life() const { return life_; }
  const void* Key() const { return life_.get(); }

 private:
  SDL_Renderer* renderer_;  // owned by the backend
  std::shared_ptr<const void> life_;
};

}  // namespace engine
