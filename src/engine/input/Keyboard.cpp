/*
 * Tracks held keys in a set, so a failed insert or erase exposes repeats and stray releases;
 * NewFrame empties only the per-frame sets.
 */
#include "engine/input/Keyboard.hpp"

namespace engine {

void Keyboard::NewFrame() {
  wentDown_.clear();
  wentUp_.clear();
}

bool Keyboard::Apply(const KeyEvent& e) {
  if (e.down) {
    if (!held_.insert(e.key).second) return false;
    wentDown_.insert(e.key);
  } else {
    if (held_.erase(e.key) == 0) return false;
    wentUp_.insert(e.key);
  }
  Stamp(e.time);
  return true;
}

}  // namespace engine
