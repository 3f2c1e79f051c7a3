#pragma once
// The logical screen: a 720 x 1280 portrait phone screen. Layouts, pointers and cameras all
// work in these pixels (origin bottom-left, y up); the window scales and letterboxes them.
namespace engine {

class Screen {
 public:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;
  static constexpr int Width() { return kWidth; }
  static constexpr int Height() { return kHeight; }
  static constexpr float Aspect() {
    return static_cast<float>(kWidth) / static_cast<float>(kHeight);
  }
};

}  // namespace engine
