#include "platform/desktop/DesktopPlatform.hpp"

#include "platform/desktop/SdlBackend.hpp"
#include "platform/desktop/SdlImageCodec.hpp"
#include "platform/desktop/SdlTextRasteriser.hpp"
#include "platform/desktop/SqliteStoreStorage.hpp"

namespace desktop {

std::unique_ptr<engine::RenderBackend> SdlDisplay::OpenWindow(int width, int height) {
  return SdlBackend::OpenWindow(width, height);
}

std::unique_ptr<engine::RenderBackend> SdlDisplay::OpenSurface() {
  return SdlBackend::OpenSurface();
}

engine::Platform MakePlatform(PostToMainThread post) {
  engine::Platform p;
  // -- the window, drawing, text, images and input --
  p.display = std::make_shared<SdlDisplay>();
  p.text = std::make_shared<SdlTextRasteriser>();
  p.images = std::make_shared<SdlImageCodec>();
  AddServices(p, std::move(post));
  p.storage = [](const std::filesystem::path& file) { return MakeSqliteStoreStorage(file); };
  return p;
}

}  // namespace desktop
