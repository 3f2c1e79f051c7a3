#pragma once
// The tank input mapping: turns presses and swipes into the four events the gameplay manager
// listens to. Switched off as a whole outside play and while paused; switching it off in the
// middle of a press ends that press.
//
// For now it is fed by VSStandInTankInput (mouse, touch and arrow keys); the gesture path
// subscribes through the same handlers once it exists.
#include <cstdint>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Math.hpp"

namespace vs {

class VSPlayerTankInputSystem : public engine::Component {
 public:
  enum class State : std::int32_t { Unknown = 0, Disabled = 1, Enabled = 2 };
  enum class SwipeType : std::int32_t { Left = 0, Right = 1 };

  // Largest vertical share of a swipe's unit direction that still counts as sideways.
  float swipeUpDownSensitivity = 0.8f;

  engine::Event<SwipeType> OnSwiped;
  engine::Event<> OnPressEnd;
  engine::Event<> OnPressStarted;
  engine::Event<> OnPressing;

  State CurrentState() const { return _currentState; }
  // Disabled during a press ends the press (OnPressEnd once).
  void SetCurrentState(State state);
  bool PressStarted() const { return pressStarted; }

  // What the gesture source calls. All do nothing while Disabled.
  void InstanceOnPressed();
  void InstanceOnUpdatePressed();
  void InstanceOnTapped();
  void InstanceOnReleased();
  // directionRightTop: the unit direction from the swipe's start to its end (x right, y up).
  void InstanceOnSwiped(engine::Vec2 directionRightTop);
  void InstanceOnPotentiallySwiped() {}

 private:
  State _currentState = State::Unknown;
  bool pressStarted = false;
};

std::string_view ToString(VSPlayerTankInputSystem::SwipeType swipe);

}  // namespace vs
