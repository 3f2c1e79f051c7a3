#pragma once
// Switches input on only once the scene has settled: the UI event system, the UI input module,
// the pointer bindings and the gesture controller, one after another, two frames apart (8
// frames in all, counted from this component's first frame). All four are expected to be
// disabled in the scene until then. A step that fails stops the sequence with the error
// "TovuInputDelayStarter + " and the step's number, carrying the cause as its nested error.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/input/actions/UiEventSystem.hpp"
#include "engine/input/actions/UiInputModule.hpp"

namespace tovu {

class TovuGestureController;
class PointerInputManager;

class TovuInputDelayStarter : public engine::Component {
 public:
  static constexpr int kFramesBetweenSteps = 2;

  engine::Ref<engine::input::UiEventSystem> eventSystem;
  engine::Ref<engine::input::UiInputModule> uiInputModule;
  engine::Ref<TovuGestureController> controller;
  engine::Ref<PointerInputManager> pointerInput;

  void Start() override;

 private:
  engine::Routine StartInput();
  void DestroyOtherEventSystem();
  int step_ = 0;
};

}  // namespace tovu
