/*
 * Polls the keyboard and the frame's pointer events and calls the mapping's handlers directly. One
 * pointer at a time is followed from Down to Up across frames, and its total travel decides
 * whether lifting it is a swipe or a release.
 */
#include "game/gameplay/VSStandInTankInput.hpp"

#include <cmath>

#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"

namespace vs {

void VSStandInTankInput::Awake() {
  if (!target) target = GetComponent<VSPlayerTankInputSystem>();
}

VSPlayerTankInputSystem* VSStandInTankInput::Target() {
  if (!target) target = GetComponent<VSPlayerTankInputSystem>();
  return target.Get();
}

void VSStandInTankInput::Update() {
  auto* input = engine::InputSystem::Current();
  VSPlayerTankInputSystem* mapping = Target();
  if (!input || !mapping) return;

  if (input->GetKeyDown(SDLK_LEFT)) mapping->InstanceOnSwiped({-1, 0});
  if (input->GetKeyDown(SDLK_RIGHT)) mapping->InstanceOnSwiped({1, 0});

  for (const engine::PointerEvent& e : input->FramePointerEvents()) {
    const int device = static_cast<int>(e.device);
    // A pointer is matched by device as well as id, so a finger and a mouse that share an id
    // aren't confused.
    const bool mine = tracking_ && device == device_ && e.id == pointerId_;
    switch (e.kind) {
      case engine::PointerEvent::Kind::Down:
        // A second finger put down during a press is ignored until the first one lifts.
        if (tracking_) break;
        if (e.device == engine::PointerDevice::Mouse && e.button != engine::MouseButton::Left &&
            e.button != engine::MouseButton::None)
          break;
        tracking_ = true;
        device_ = device;
        pointerId_ = e.id;
        start_ = e.position;
        mapping->InstanceOnPressed();
        break;
      case engine::PointerEvent::Kind::Move:
        if (mine && e.contact) mapping->InstanceOnUpdatePressed();
        break;
      case engine::PointerEvent::Kind::Up: {
        if (!mine) break;
        if (e.device == engine::PointerDevice::Mouse && e.button != engine::MouseButton::Left &&
            e.button != engine::MouseButton::None)
          break;
        tracking_ = false;
        engine::Vec2 travel = e.position - start_;
        engine::Vec2 direction = travel.Normalized();
        // Travel (80, 30) has a direction y of about 0.35 and swipes right; (80, 200) gives about
        // 0.93 and releases. Steepness is tested here because the mapping drops a steep swipe
        // without raising OnPressEnd.
        if (std::fabs(travel.x) > SwipeDistance &&
            std::fabs(direction.y) <= mapping->swipeUpDownSensitivity)
          mapping->InstanceOnSwiped(direction);
        else
          mapping->InstanceOnReleased();
        break;
      }
    }
  }
}

}  // namespace vs
