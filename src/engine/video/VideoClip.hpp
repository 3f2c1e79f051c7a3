#pragma once
// A video made in code: a length, a frame rate and a picture function that gives the colour
// of a point (u, v in 0..1, origin bottom-left) at a time. The renderer samples it to show
// the current frame; nothing is decoded.
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.hpp"

namespace engine {

struct VideoClip {
  std::string name;
  double length = 0;  // seconds
  double frameRate = 30;
  std::function<Color(double time, float u, float v)> picture;  // null: black frames

  Color Sample(double time, float u, float v) const {
    return picture ? picture(time, u, v) : Color::Black();
  }
  long FrameCount() const;
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

}  // namespace engine
