#pragma once
// The tank input mapping: turns the gesture controller's presses, taps, releases and swipes
// into the four events the gameplay manager listens to. Switched off as a whole outside play
// and while paused; switching it off in the middle of a press ends that press.
//
// It subscribes to the gesture controller only once start-up is over and the controller exists,
// and unsubscribes when disabled.
#include <cstdint>
#include <string_view>

#include "core/TovuComponentWithWait.hpp"
#include "engine/Event.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "input/SwipeInput.hpp"
#include "input/TapInput.hpp"
#include "input/TovuGestureController.hpp"

namespace vs {

class VSPlayerTankInputSystem : public tovu::TovuComponentWithWait<tovu::TovuGestureController> {
 public:
  enum class State : std::int32_t { Unknown = 0, Disabled = 1, Enabled = 2 };
  enum class SwipeType : std::int32_t { Left = 0, Right = 1 };

  // Largest vertical share of a swipe's unit direction that still counts as sideways.
  float swipeUpDownSensitivity = 0.8f;

  engine::Event<SwipeType> OnSwiped;
  engine::Event<> OnPressEnd;
  engine::Event<> OnPressStarted;
  engine::Event<> OnPressing;

  // Only Disabled blocks input; Unknown (before the manager first sets a state) lets it through.
  State CurrentState() const { return _currentState; }
  // Disabled during a press ends the press (OnPressEnd once).
  void SetCurrentState(State state);
  bool PressStarted() const { return pressStarted; }

  // The gesture controller's handlers; all do nothing while Disabled. The presses do not look
  // at the tap itself, so callers without a gesture may leave it out.
  void InstanceOnPressed(const tovu::TapInput& tap = {});
  void InstanceOnUpdatePressed(const tovu::TapInput& tap = {});
  void InstanceOnTapped(const tovu::TapInput& tap = {});
  void InstanceOnReleased(const tovu::TapInput& tap = {});
  // Logs the swipe, drops one steeper than swipeUpDownSensitivity, else raises OnSwiped.
  void InstanceOnSwiped(const tovu::SwipeInput& swipe);
  // A swipe known only by its direction (x right, y up), such as the arrow keys give.
  void InstanceOnSwiped(engine::Vec2 directionRightTop);
  void InstanceOnPotentiallySwiped(const tovu::SwipeInput& swipe = {});

  // The controller this mapping listens to, or null.
  tovu::TovuGestureController* SubscribedTo() const { return subscribed_.Get(); }

  void OnDestroy() override;

 protected:
  void TovuOnEnable() override;
  void TovuOnDisable() override;

 private:
  void Unsubscribe(tovu::TovuGestureController& controller);

  State _currentState = State::Unknown;
  bool pressStarted = false;
  engine::Ref<tovu::TovuGestureController> subscribed_;
};

std::string_view ToString(VSPlayerTankInputSystem::SwipeType swipe);

}  // namespace vs
