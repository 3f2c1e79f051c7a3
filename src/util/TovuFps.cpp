#include "util/TovuFps.hpp"

#include <cmath>
#include <string>

#include "core/TovuRootForSingletons.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Text.hpp"

namespace tovu {

namespace {

// Whole numbers as whole numbers, others as the shortest text that reads back the same.
void AppendFpsNumber(std::string& out, float value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f) {
    out += std::to_string(static_cast<long long>(value));
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  out += text;
}

}  // namespace

void TovuFps::Update() {
  // The old window is closed before this frame is counted, so this frame belongs to the new one.
  // With refresh 1 and frames of 0.25 s, four frames add up 16 and the fifth call publishes 16 / 4
  // = 4.
  if (_timer <= 0) {
    float seed = _maxFramerateLast;
    // No frame has been counted on the first call; the test keeps the average from dividing by
    // zero.
    if (_framesPassed > 0) {
      _minFramerateLast = _minFramerate;
      _maxFramerateLast = _maxFramerate;
      _avgFramerate = std::trunc(_fpsTotal / _framesPassed);
      seed = _maxFramerate;
    }
    _minFramerate = seed;
    _maxFramerate = 0;
    _fpsTotal = 0;
    _framesPassed = 0;
    _timer = refresh;
  }
  const float frameTime = engine::Time::SmoothDeltaTime();
  const float rate = frameTime > 0 ? std::trunc(1.0f / frameTime) : 0.0f;
  _fpsTotal += rate;
  _framesPassed += 1;
  _timer -= frameTime;
  if (rate < _minFramerate)
    _minFramerate = rate;
  else if (rate > _maxFramerate)
    _maxFramerate = rate;
  ShowReadout();
}

void TovuFps::ShowReadout() {
  if (!label) return;
  // _shown forces the first write, when the figures and their remembered copies are both still 0.
  if (_shown && _shownAvg == _avgFramerate && _shownMin == _minFramerateLast &&
      _shownMax == _maxFramerateLast)
    return;
  _shown = true;
  _shownAvg = _avgFramerate;
  _shownMin = _minFramerateLast;
  _shownMax = _maxFramerateLast;
  std::string text = "AVG:";
  AppendFpsNumber(text, _avgFramerate);
  text += "; MIN:";
  AppendFpsNumber(text, _minFramerateLast);
  text += "; MAX:";
  AppendFpsNumber(text, _maxFramerateLast);
  label->text = std::move(text);
}

void TovuFpsHotkey::EndFrame() {
  auto* input = engine::InputSystem::Current();
  if (input && input->GetKeyDown(engine::Key::F3)) Toggle();
}

void TovuFpsHotkey::Toggle() {
  if (!engine::Engine::Exists()) return;
  engine::Engine& engine = engine::Engine::Get();
  if (auto* fps = engine.FindObjectOfType<TovuFps>(true)) {
    engine::SceneObject& object = fps->Owner();
    object.SetActive(!object.ActiveSelf());
    return;
  }
  if (!engine::Engine::TemplateRegistered(TovuFps::TemplateName)) return;
  if (engine::SceneObject* object = engine.Instantiate(TovuFps::TemplateName)) {
    // The root is initialized first because Instance() is used as the parent right after.
    TovuRootForSingletons::Initialize();
    object->GetTransform().SetParent(TovuRootForSingletons::Instance(), true);
  }
}

}  // namespace tovu
