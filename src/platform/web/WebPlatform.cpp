#include "platform/web/WebPlatform.hpp"

#include <emscripten/emscripten.h>

#include <memory>
#include <utility>

#include "platform/web/IndexedDbStoreStorage.hpp"
#include "platform/web/StbImageCodec.hpp"
#include "platform/web/StbTextRasteriser.hpp"
#include "platform/web/WebBackend.hpp"
#include "platform/web/WebServices.hpp"

namespace web {

namespace {

// Where the site's data file puts the fonts (web/Web.cmake).
constexpr const char* kRegularFont = "/fonts/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/fonts/DejaVuSans-Bold.ttf";

struct FrameLoop {
  std::function<bool()> frame;
  std::function<void()> done;
};

FrameLoop& TheFrameLoop() {
  static FrameLoop loop;
  return loop;
}

void StepFrameLoop() {
  FrameLoop& loop = TheFrameLoop();
  if (loop.frame && loop.frame()) return;
  emscripten_cancel_main_loop();
  auto done = std::move(loop.done);
  loop = {};
  if (done) done();
}

}  // namespace

engine::Platform MakePlatform() {
  engine::Platform p;
  p.display = std::make_shared<WebDisplay>();
  p.text = std::make_shared<StbTextRasteriser>(kRegularFont, kBoldFont);
  p.images = std::make_shared<StbImageCodec>();
  AddServices(p);
  // The saves in the page's IndexedDB, read before main (web/store.js).
  p.storage = &MakeIndexedDbStoreStorage;
  return p;
}

void RunFrameLoop(std::function<bool()> frame, std::function<void()> done) {
  TheFrameLoop() = {std::move(frame), std::move(done)};
  // 0: the page's own pace (requestAnimationFrame); false: return to the page at once.
  emscripten_set_main_loop(&StepFrameLoop, 0, false);
}

}  // namespace web
