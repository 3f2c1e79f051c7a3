#pragma once
// The machine as the engine meets it, handed to the engine by whoever starts it (the
// composition root, the tests' fixture). A member left empty is a part this run does without:
// no display means nothing is drawn, no text rasteriser means texts measure and draw nothing,
// no image codec means no image file is read or written.
#include <memory>

#include "engine/platform/Display.hpp"
#include "engine/platform/ImageCodec.hpp"
#include "engine/platform/TextRasteriser.hpp"

namespace engine {

struct Platform {
  // -- the window, drawing, text, images and input --
  std::shared_ptr<Display> display;
  std::shared_ptr<TextRasteriser> text;
  std::shared_ptr<ImageCodec> images;
};

}  // namespace engine
