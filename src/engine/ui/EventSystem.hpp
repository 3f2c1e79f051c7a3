#pragma once
// Routes pointer presses to UI buttons and answers whether the pointer is over the UI.
// The top-most graphic under the pointer that catches it (ray-cast target, under canvas groups
// that block ray casts) decides: the nearest button at or above it is pressed on the way down
// and clicked if the pointer comes up over the same button. Pointer events arrive from the
// input system, or through PointerDown/PointerUp directly. Screen pixels, bottom-left origin.
#include <map>
#include <memory>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {
struct PointerEvent;
}

namespace engine::ui {

class Button;

class EventSystem : public EngineSystem {
 public:
  EventSystem();
  ~EventSystem() override;
  // The running engine's event system, or null.
  static EventSystem* Current();

  void BeginFrame() override;

  void PointerDown(Vec2 position, int pointerId = 0);
  void PointerUp(Vec2 position, int pointerId = 0);
  void PointerMove(Vec2 position) {
    lastPointer_ = position;
    hasPointer_ = true;
  }
  void HandlePointer(const PointerEvent& e);

  bool IsPointerOverUI(Vec2 position) const;
  // At the last pointer position seen; false before any.
  bool IsPointerOverUI() const { return hasPointer_ && IsPointerOverUI(lastPointer_); }
  // Graphics under the point that catch the pointer, top-most first.
  std::vector<Graphic*> RaycastAll(Vec2 position) const;
  // The button a press at this point would go to (may be non-interactable), or null.
  Button* ButtonAt(Vec2 position) const;

 private:
  void ConnectInput();
  std::map<int, Ref<Button>> pressed_;
  Vec2 lastPointer_{};
  bool hasPointer_ = false;
  bool connected_ = false;
  std::shared_ptr<EventSystem*> self_;  // input handlers reach us only while we live
};

}  // namespace engine::ui
