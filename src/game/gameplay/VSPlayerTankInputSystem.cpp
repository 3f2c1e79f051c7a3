#include "game/gameplay/VSPlayerTankInputSystem.hpp"

#include <cstdio>
#include <string>

#include "engine/Log.hpp"

namespace vs {

std::string_view ToString(VSPlayerTankInputSystem::SwipeType swipe) {
  return swipe == VSPlayerTankInputSystem::SwipeType::Right ? "Right" : "Left";
}

void VSPlayerTankInputSystem::SetCurrentState(State state) {
  if (state == _currentState) return;
  _currentState = state;
  if (state == State::Disabled && pressStarted) {
    pressStarted = false;
    OnPressEnd.Invoke();
  }
}

void VSPlayerTankInputSystem::InstanceOnPressed() {
  if (_currentState == State::Disabled) return;
  pressStarted = true;
  OnPressStarted.Invoke();
}

void VSPlayerTankInputSystem::InstanceOnUpdatePressed() {
  if (_currentState == State::Disabled) return;
  pressStarted = true;
  OnPressing.Invoke();
}

void VSPlayerTankInputSystem::InstanceOnTapped() {
  if (_currentState == State::Disabled) return;
  pressStarted = false;
  OnPressEnd.Invoke();
}

void VSPlayerTankInputSystem::InstanceOnReleased() {
  if (_currentState == State::Disabled) return;
  pressStarted = false;
  OnPressEnd.Invoke();
}

void VSPlayerTankInputSystem::InstanceOnSwiped(engine::Vec2 directionRightTop) {
  if (_currentState == State::Disabled) return;
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", directionRightTop.x, directionRightTop.y);
  engine::Log::Info(std::string("InstanceOnSwiped ") + text);
  float y = directionRightTop.y;
  if (y > swipeUpDownSensitivity || y < -swipeUpDownSensitivity) return;  // too steep
  pressStarted = false;
  OnSwiped.Invoke(directionRightTop.x > 0 ? SwipeType::Right : SwipeType::Left);
}

}  // namespace vs
