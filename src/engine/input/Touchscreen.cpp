/*
 * Keeps one entry per finger and moves it through its phases as events arrive. Apply marks a
 * lifted finger as ended rather than removing it, so its release can still be read during the
 * frame; NewFrame then drops it and resets the per-frame fields of the rest.
 */
#include "engine/input/Touchscreen.hpp"

#include <algorithm>

namespace engine {

const Touch* Touchscreen::Find(int touchId) const {
  for (auto& t : touches_)
    if (t.id == touchId) return &t;
  return nullptr;
}

int Touchscreen::ActiveCount() const {
  return static_cast<int>(std::count_if(touches_.begin(), touches_.end(), [](const Touch& t) {
    return t.phase != TouchPhase::Ended;
  }));
}

void Touchscreen::NewFrame() {
  // Ended entries must go first, because the loop below would turn them back into stationary
  // fingers.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {};
    t.pressedThisFrame = t.releasedThisFrame = false;
  }
}

bool Touchscreen::Apply(PointerEvent& e) {
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
  bool down = it != touches_.end() && it->phase != TouchPhase::Ended;
  if (e.kind == PointerEvent::Kind::Down) {
    if (down) return false;
    // An id lifted earlier this frame may touch again: the new contact replaces the old entry.
    if (it != touches_.end()) touches_.erase(it);
    Touch t;
    t.id = e.id;
    t.position = t.startPosition = e.position;
    t.pressure = e.pressure;
    t.radius = e.radius;
    t.phase = TouchPhase::Began;
    t.startTime = t.time = e.time;
    t.pressedThisFrame = true;
    touches_.push_back(t);
    e.delta = {};
    e.contact = true;
  } else {
    if (!down) return false;
    Touch& t = *it;
    e.delta = e.position - t.position;
    // The touch sums the frame while the event keeps its own step: moves of 3 and 2 pixels leave 5
    // here.
    t.delta += e.delta;
    t.position = e.position;
    t.pressure = e.pressure;
    t.radius = e.radius;
    t.time = e.time;
    if (e.kind == PointerEvent::Kind::Up) {
      t.phase = TouchPhase::Ended;
      t.releasedThisFrame = true;
    } else if (t.phase != TouchPhase::Began) {
      t.phase = TouchPhase::Moved;
    }
    e.contact = e.kind != PointerEvent::Kind::Up;
  }
  e.button = MouseButton::None;
  Stamp(e.time);
  return true;
}

}  // namespace engine
