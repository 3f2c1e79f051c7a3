/*
 * Gesture callbacks pass through one gate, _currentState, and come out as the mapping's own
 * events, while pressStarted records whether a press is still open. Enabling attaches the handlers
 * to the gesture controller present at that moment and keeps it in subscribed_, so that disabling
 * or destroying can detach from that same object. A swipe takes the place of the end of a press:
 * listeners get OnSwiped and no OnPressEnd from that handler.
 */
#include "game/gameplay/VSPlayerTankInputSystem.hpp"

#include <string>

#include "engine/Log.hpp"

namespace vs {

namespace {
using Controller = tovu::TovuGestureController;
using Mapping = VSPlayerTankInputSystem;
using TapHandler = engine::Delegate<void(const tovu::TapInput&)>;
using SwipeHandler = engine::Delegate<void(const tovu::SwipeInput&)>;

// InstanceOnSwiped is overloaded, so its bare name can't serve as a template argument; the cast
// picks the SwipeInput version. Subscribing and unsubscribing share this constant and so bind the
// same handler.
constexpr auto kOnSwiped =
    static_cast<void (Mapping::*)(const tovu::SwipeInput&)>(&Mapping::InstanceOnSwiped);
}  // namespace

std::string_view ToString(VSPlayerTankInputSystem::SwipeType swipe) {
  return swipe == VSPlayerTankInputSystem::SwipeType::Right ? "Right" : "Left";
}

void VSPlayerTankInputSystem::SetCurrentState(State state) {
  if (state == _currentState) return;
  _currentState = state;
  // The state and the flag are both stored before the event goes out, so a listener that reads
  // them, or disables again, finds the press already closed and OnPressEnd isn't raised twice.
  if (state == State::Disabled && pressStarted) {
    pressStarted = false;
    OnPressEnd.Invoke();
  }
}

// ---- gestures -----------------------------------------------------------------------------

void VSPlayerTankInputSystem::InstanceOnPressed(const tovu::TapInput&) {
  if (_currentState == State::Disabled) return;
  pressStarted = true;
  OnPressStarted.Invoke();
}

void VSPlayerTankInputSystem::InstanceOnUpdatePressed(const tovu::TapInput&) {
  if (_currentState == State::Disabled) return;
  // Set again on each update, so a press that began while Disabled is taken up once input is
  // enabled, though without an OnPressStarted.
  pressStarted = true;
  OnPressing.Invoke();
}

void VSPlayerTankInputSystem::InstanceOnTapped(const tovu::TapInput&) {
  if (_currentState == State::Disabled) return;
  pressStarted = false;
  OnPressEnd.Invoke();
}

// Like a tap, a release raises OnPressEnd without looking at pressStarted, so listeners must cope
// with an end that had no start.
void VSPlayerTankInputSystem::InstanceOnReleased(const tovu::TapInput&) {
  if (_currentState == State::Disabled) return;
  pressStarted = false;
  OnPressEnd.Invoke();
}

void VSPlayerTankInputSystem::InstanceOnSwiped(const tovu::SwipeInput& swipe) {
  if (_currentState == State::Disabled) return;
  engine::Log::Info("InstanceOnSwiped " + swipe.ToString());
  // With the default 0.8, a direction of (0.5, 0.87) is dropped here and (0.8, 0.6) goes on as
  // Right. An x of exactly 0, as in a zero vector, counts as Left.
  const float y = swipe.SwipeDirectionRightTop.y;
  if (y > swipeUpDownSensitivity || y < -swipeUpDownSensitivity) return;  // too steep
  pressStarted = false;
  OnSwiped.Invoke(swipe.SwipeDirectionRightTop.x > 0 ? SwipeType::Right : SwipeType::Left);
}

void VSPlayerTankInputSystem::InstanceOnSwiped(engine::Vec2 directionRightTop) {
  tovu::SwipeInput swipe;
  swipe.SwipeDirection = directionRightTop;
  swipe.SwipeDirectionRightTop = directionRightTop;
  InstanceOnSwiped(swipe);
}

void VSPlayerTankInputSystem::InstanceOnPotentiallySwiped(const tovu::SwipeInput&) {}

// ---- subscription -------------------------------------------------------------------------

void VSPlayerTankInputSystem::TovuOnEnable() {
  TovuOnDisable();  // never subscribed twice
  Controller* controller = Controller::Instance();
  if (!controller) return;
  controller->Swiped += SwipeHandler::Bind<kOnSwiped>(this);
  controller->PotentiallySwiped += SwipeHandler::Bind<&Mapping::InstanceOnPotentiallySwiped>(this);
  controller->Released += TapHandler::Bind<&Mapping::InstanceOnReleased>(this);
  controller->Tapped += TapHandler::Bind<&Mapping::InstanceOnTapped>(this);
  controller->Pressed += TapHandler::Bind<&Mapping::InstanceOnPressed>(this);
  controller->UpdatePressed += TapHandler::Bind<&Mapping::InstanceOnUpdatePressed>(this);
  subscribed_ = controller;
}

void VSPlayerTankInputSystem::TovuOnDisable() {
  // The controller subscribed to, and the current one should that have been replaced since.
  if (Controller* previous = subscribed_.Get()) Unsubscribe(*previous);
  subscribed_ = nullptr;
  if (Controller::HasInstance()) Unsubscribe(*Controller::Instance());
}

// Must mirror the list in TovuOnEnable. TovuOnDisable usually reaches the same controller twice,
// so removing a handler that is no longer attached has to be harmless.
void VSPlayerTankInputSystem::Unsubscribe(Controller& controller) {
  controller.Swiped -= SwipeHandler::Bind<kOnSwiped>(this);
  controller.PotentiallySwiped -= SwipeHandler::Bind<&Mapping::InstanceOnPotentiallySwiped>(this);
  controller.Released -= TapHandler::Bind<&Mapping::InstanceOnReleased>(this);
  controller.Tapped -= TapHandler::Bind<&Mapping::InstanceOnTapped>(this);
  controller.Pressed -= TapHandler::Bind<&Mapping::InstanceOnPressed>(this);
  controller.UpdatePressed -= TapHandler::Bind<&Mapping::InstanceOnUpdatePressed>(this);
}

void VSPlayerTankInputSystem::OnDestroy() {
  // The disable step may not have run (start-up unfinished, the application quitting): the
  // controller must not keep calling a mapping that is gone.
  if (Controller* controller = subscribed_.Get()) Unsubscribe(*controller);
  subscribed_ = nullptr;
}

}  // namespace vs
