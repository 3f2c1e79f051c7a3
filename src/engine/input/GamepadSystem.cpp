#include "engine/input/GamepadSystem.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Room reserved up front so that ordinary frames need no allocation; it is no limit, since the
// vectors grow past it.
constexpr std::size_t kGamepadQueueCapacity = 64;

}  // namespace

GamepadSystem::GamepadSystem() {
  queue_.reserve(kGamepadQueueCapacity);
  applying_.reserve(kGamepadQueueCapacity);
  frameEvents_.reserve(kGamepadQueueCapacity);
}

GamepadSystem::~GamepadSystem() = default;

GamepadSystem* GamepadSystem::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<GamepadSystem>();
}

void GamepadSystem::Queue(const GamepadEvent& e) {
  std::lock_guard lock(queueMutex_);
  queue_.push_back(e);
}

void GamepadSystem::HandleEvent(const GamepadEvent& e) { Queue(e); }

void GamepadSystem::InjectButton(GamepadButton button, bool down) {
  GamepadEvent e;
  e.kind = GamepadEvent::Kind::Button;
  e.button = button;
  e.down = down;
  Queue(e);
}

void GamepadSystem::InjectAxis(GamepadAxis axis, float value) {
  GamepadEvent e;
  e.kind = GamepadEvent::Kind::Axis;
  e.axis = axis;
  e.value = std::clamp(value, -1.0f, 1.0f);
  Queue(e);
}

void GamepadSystem::InjectConnection(bool connected) {
  GamepadEvent e;
  e.kind = connected ? GamepadEvent::Kind::Connected : GamepadEvent::Kind::Disconnected;
  Queue(e);
}

float GamepadSystem::Axis(GamepadAxis axis) const {
  const int i = static_cast<int>(axis);
  return i >= 0 && i < kGamepadAxisCount ? axes_[static_cast<std::size_t>(i)] : 0;
}

// The per-frame flags must be cleared before the events are applied, since Apply sets them again
// for this frame.
void GamepadSystem::BeginFrame() {
  wentDown_.reset();
  wentUp_.reset();
  directionDown_ = {};
  usedThisFrame_ = false;
  frameEvents_.clear();
  {
    std::lock_guard lock(queueMutex_);
    // Swapping keeps the lock short and both buffers' room. Apply then runs unlocked, so a
    // connectionChanged listener may inject an event without deadlocking; that event waits for the
    // next frame.
    std::swap(queue_, applying_);
  }
  for (const GamepadEvent& e : applying_) Apply(e);
  applying_.clear();
}

void GamepadSystem::Apply(const GamepadEvent& e) {
  switch (e.kind) {
    case GamepadEvent::Kind::Button: {
      if (!Valid(e.button)) return;
      const auto bit = static_cast<std::size_t>(e.button);
      if (held_.test(bit) == e.down) return;  // no change (a second pad, a repeat)
      held_.set(bit, e.down);
      (e.down ? wentDown_ : wentUp_).set(bit);
      usedThisFrame_ = true;
      break;
    }
    case GamepadEvent::Kind::Axis:
      if (static_cast<int>(e.axis) < 0 || static_cast<int>(e.axis) >= kGamepadAxisCount) return;
      axes_[static_cast<std::size_t>(e.axis)] = e.value;
      if (std::fabs(e.value) >= kStickPress) usedThisFrame_ = true;
      break;
    case GamepadEvent::Kind::Connected:
      ++connected_;
      connectionChanged.Invoke(true);
      break;
    case GamepadEvent::Kind::Disconnected:
      connected_ = std::max(connected_ - 1, 0);
      if (connected_ == 0) {
        // What the last pad held is let go, so no lane keeps firing after the cable is pulled.
        for (std::size_t bit = 0; bit < held_.size(); ++bit)
          if (held_.test(bit)) wentUp_.set(bit);
        held_.reset();
        axes_ = {};
      }
      connectionChanged.Invoke(false);
      break;
  }
  frameEvents_.push_back(e);
  UpdateDirections();
}

void GamepadSystem::UpdateDirections() {
  const float x = axes_[static_cast<std::size_t>(GamepadAxis::LeftX)],
              y = axes_[static_cast<std::size_t>(GamepadAxis::LeftY)];
  const float along[kGamepadDirectionCount] = {-y, y, -x, x};  // up, down, left, right
  for (std::size_t d = 0; d < kGamepadDirectionCount; ++d)
    stickHeld_[d] = along[d] >= (stickHeld_[d] ? kStickRelease : kStickPress);
  const bool pad[kGamepadDirectionCount] = {
      Bit(held_, GamepadButton::DpadUp), Bit(held_, GamepadButton::DpadDown),
      Bit(held_, GamepadButton::DpadLeft), Bit(held_, GamepadButton::DpadRight)};
  for (std::size_t d = 0; d < kGamepadDirectionCount; ++d) {
    const bool now = pad[d] || stickHeld_[d];
    if (now && !directionHeld_[d]) directionDown_[d] = true;
    directionHeld_[d] = now;
  }
}

}  // namespace engine
