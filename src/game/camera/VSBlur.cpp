#include "game/camera/VSBlur.hpp"

#include "engine/render/RenderTexture.hpp"
#include "engine/render/Screen.hpp"

namespace vs {

void VSBlur::Start() {
  if (!blurCamera) return;
  if (const auto& old = blurCamera->TargetTexture()) old->Release();
  // Screen-sized with a 24-bit depth buffer. Every target is 32-bit ARGB here and there is no
  // separate linear colour space to ask for.
  auto texture = std::make_shared<engine::RenderTexture>(engine::Screen::Width(),
                                                         engine::Screen::Height(), 24);
  texture->Create();
  blurCamera->SetTargetTexture(texture);
  if (blurMaterial) blurMaterial->SetTexture("_RenTex", texture);
}

}  // namespace vs
