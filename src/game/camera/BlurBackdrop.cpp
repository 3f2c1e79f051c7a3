#include "game/camera/BlurBackdrop.hpp"

namespace vs {

bool BlurBackdrop::Showing() const {
  for (const auto& panel : panels)
    if (panel && panel->ActiveInHierarchy()) return true;
  return false;
}

void BlurBackdrop::LateUpdate() {
  // Before the frame is drawn: the camera's first picture is ready when the image first shows.
  const bool show = Showing();
  if (blurCamera && blurCamera->Enabled() != show) blurCamera->SetEnabled(show);
  if (!image) return;
  if (show && blurMaterial) image->texture = blurMaterial->GetTexture("_RenTex");
  if (image->Owner().ActiveSelf() != show) image->Owner().SetActive(show);
}

}  // namespace vs
