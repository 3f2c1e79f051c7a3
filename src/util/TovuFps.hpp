#pragma once
// The frame-rate readout: average, minimum and maximum of the last measuring window, drawn at
// the top left as "AVG:{0}; MIN:{1}; MAX:{2}". The text is formatted only when a value changes,
// so a steady frame rate costs nothing per frame.
#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Text;
}

namespace tovu {

class TovuFps : public engine::Component {
 public:
  static constexpr const char* TemplateName = "[Tovu] FpsConsole";

  float refresh = 1;  // seconds of one measuring window
  engine::Ref<engine::ui::Text> label;

  float AvgFramerate() const { return _avgFramerate; }
  float MinFramerateLast() const { return _minFramerateLast; }
  float MaxFramerateLast() const { return _maxFramerateLast; }

  void Update() override;

 private:
  void ShowReadout();

  float _timer = 0;
  float _fpsTotal = 0;
  float _framesPassed = 0;
  float _minFramerate = 0;
  float _maxFramerate = 0;
  float _avgFramerate = 0;
  float _minFramerateLast = 0;
  float _maxFramerateLast = 0;
  bool _shown = false;
  float _shownAvg = 0, _shownMin = 0, _shownMax = 0;
};

// F3 shows and hides the readout in any build, making it under the singleton root the first
// time when the loader has not.
class TovuFpsHotkey : public engine::EngineSystem {
 public:
  void BeginFrame() override {}
  void EndFrame() override;
  // What F3 does.
  static void Toggle();
};

}  // namespace tovu
