/*
 * Turns pointer events into button presses and clicks. BeginFrame subscribes to the input system
 * once it exists; HandlePointer then sends each event on by kind. PointerDown records the pressed
 * button under the pointer's key in pressed_, and PointerUp clicks it if the pointer is over the
 * same button again. Hits are looked up in UiTree, which is invalidated after each press, release
 * and click.
 */
#include "engine/ui/EventSystem.hpp"

#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiTree.hpp"

namespace engine::ui {

namespace {
// Mouse, finger and pen ids overlap; keep their presses apart.
int PointerKey(const PointerEvent& e) { return static_cast<int>(e.device) * 100000 + e.id; }
}  // namespace

EventSystem::EventSystem() : self_(std::make_shared<EventSystem*>(this)) {}

// The input system may keep the handler after this object is gone; with self_ reset, its weak
// pointer no longer locks and the event is ignored.
EventSystem::~EventSystem() { self_.reset(); }

EventSystem* EventSystem::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<EventSystem>();
}

void EventSystem::BeginFrame() { ConnectInput(); }

void EventSystem::ConnectInput() {
  if (connected_) return;
  InputSystem* input = InputSystem::Current();
  // Leaves connected_ false, so the next BeginFrame tries again.
  if (!input) return;
  connected_ = true;
  input->pointerEvent += [self = std::weak_ptr<EventSystem*>(self_)](const PointerEvent& e) {
    if (auto p = self.lock()) (*p)->HandlePointer(e);
  };
  // The input system may have started this frame before we listened.
  for (const PointerEvent& e : input->FramePointerEvents()) HandlePointer(e);
}

void EventSystem::HandlePointer(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Kind::Down:
      // Only the left mouse button presses buttons.
      if (e.device == PointerDevice::Mouse && e.button != MouseButton::None &&
          e.button != MouseButton::Left)
        break;
      // The key joins device and id: device value 1 with id 3 gives 100003, apart from id 3 of
      // device value 0.
      PointerDown(e.position, PointerKey(e));
      break;
    case PointerEvent::Kind::Up:
      // The same filter as for Down, so letting go of the right button cannot end a press made
      // with the left.
      if (e.device == PointerDevice::Mouse && e.button != MouseButton::None &&
          e.button != MouseButton::Left)
        break;
      PointerUp(e.position, PointerKey(e));
      break;
    case PointerEvent::Kind::Move:
      PointerMove(e.position);
      break;
  }
}

namespace {
// The top-most graphic that takes the pointer at a position, or null.
Graphic* TopGraphicAt(Vec2 position) {
  const auto& elements = UiTree::Current();
  // Walks the elements from last to first, so the one on top is met first.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->graphic->raycastTarget && it->blocksRaycasts && it->rect.Contains(position))
      return it->graphic;
  return nullptr;
}
}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 position) const {
  std::vector<Graphic*> hits;
  const auto& elements = UiTree::Current();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->graphic->raycastTarget && it->blocksRaycasts && it->rect.Contains(position))
      hits.push_back(it->graphic);
  return hits;
}

bool EventSystem::IsPointerOverUI(Vec2 position) const { return TopGraphicAt(position) != nullptr; }

// Climbs from the top graphic to the nearest live button. A graphic without one hides any button
// beneath it, and a button that is not interactable is still returned, so it blocks the ones
// behind it as well.
Button* EventSystem::ButtonAt(Vec2 position) const {
  Graphic* top = TopGraphicAt(position);
  if (!top) return nullptr;
  for (const Transform* t = &top->GetTransform(); t; t = t->Parent())
    for (const auto& c : t->Owner().Components())
      if (auto* b = ComponentAs<Button>(c.get()); b && b->IsActiveAndEnabled()) return b;
  return nullptr;
}

void EventSystem::PointerDown(Vec2 position, int pointerId) {
  PointerMove(position);
  // A second Down without an Up between them: the old press is taken back first, or that button's
  // count would never return to zero.
  if (auto it = pressed_.find(pointerId); it != pressed_.end()) {
    if (Button* b = it->second.Get()) b->Unpress();
    UiTree::Invalidate();
    pressed_.erase(it);
  }
  Button* b = ButtonAt(position);
  if (!b || !b->IsInteractable()) return;
  b->Press();
  UiTree::Invalidate();  // the press ran game code, which may have changed what shows
  pressed_[pointerId] = b;
}

void EventSystem::PointerUp(Vec2 position, int pointerId) {
  PointerMove(position);
  auto it = pressed_.find(pointerId);
  if (it == pressed_.end()) return;
  // Copied and erased before anything else runs, because Click calls game code that may come back
  // to pressed_. The reference is empty if the button has gone since the press.
  Ref<Button> pressed = it->second;
  pressed_.erase(it);
  if (!pressed) return;
  pressed->Unpress();
  UiTree::Invalidate();
  // Sliding off before letting go cancels the click. Click checks IsInteractable again, so a
  // button locked during the press stays silent.
  if (ButtonAt(position) == pressed.Get()) {
    pressed->Click();
    UiTree::Invalidate();
  }
}

}  // namespace engine::ui
