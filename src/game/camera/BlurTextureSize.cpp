#include "game/camera/BlurTextureSize.hpp"

#include <cmath>

#include "engine/render/RenderTexture.hpp"

namespace vs {

void BlurTextureSize::FixedUpdate() {
  if (!targetCamera || !blurCamera) return;
  const float aspect = targetCamera->Aspect();
  if (std::fabs(aspect - _lastAspect) <= AspectTolerance) return;
  std::shared_ptr<engine::RenderTexture> texture = blurCamera->TargetTexture();
  // Nothing to resize yet: the aspect stays unread so the texture is sized once it exists.
  if (!texture) return;
  _lastAspect = aspect;
  texture->Release();
  texture->SetSize(static_cast<int>(std::trunc(aspect * static_cast<float>(size))), size);
  texture->Create();
  blurCamera->SetTargetTexture(nullptr);
  blurCamera->SetTargetTexture(texture);
  blurCamera->SetAspect(_lastAspect);
}

}  // namespace vs
