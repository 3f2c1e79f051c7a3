#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include "engine/SceneObject.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine::ui {

namespace {
const Vec2 kScreenSize{static_cast<float>(Screen::kWidth), static_cast<float>(Screen::kHeight)};
}  // namespace

// Only the outermost canvas counts; a canvas nested below another is laid out as an ordinary rect.
bool RectTransform::IsRootCanvas(const SceneObject& o) {
  if (!o.GetComponent<Canvas>()) return false;
  for (const Transform* p = o.GetTransform().Parent(); p; p = p->Parent())
    if (p->Owner().GetComponent<Canvas>()) return false;
  return true;
}

RectTransform::Frame RectTransform::ScreenFrame() { return {kScreenSize, {0.5f, 0.5f}}; }

RectTransform::Frame RectTransform::FrameOf(const Transform* parent) {
  // Plain objects between UI objects pass their parent's frame through.
  for (const Transform* p = parent; p; p = p->Parent()) {
    SceneObject& o = p->Owner();
    // Tested before the RectTransform, since a root canvas gives its children the screen frame
    // whatever its own anchors say.
    if (IsRootCanvas(o)) return ScreenFrame();
    if (auto* rt = o.GetComponent<RectTransform>())
      return {rt->SizeIn(FrameOf(p->Parent())), rt->pivot};
  }
  // No canvas at all: the screen, measured from its bottom-left corner.
  return {kScreenSize, {0, 0}};
}

// Anchors 0..1 in a parent 800 wide with a size delta of -20 give 780.
Vec2 RectTransform::SizeIn(const Frame& parent) const {
  if (IsRootCanvas(Owner())) return kScreenSize;
  return {(anchorMax.x - anchorMin.x) * parent.size.x + sizeDelta.x,
          (anchorMax.y - anchorMin.y) * parent.size.y + sizeDelta.y};
}

Vec2 RectTransform::Size() { return SizeIn(FrameOf(GetTransform().Parent())); }

// Measured from the parent's pivot. For a parent 800 wide with pivot 0.5, anchors 0..1 span
// -400..400; an own pivot of 0 picks -400, one of 0.5 picks 0.
Vec2 RectTransform::ReferenceIn(const Frame& f) const {
  Vec2 lo{(anchorMin.x - f.pivot.x) * f.size.x, (anchorMin.y - f.pivot.y) * f.size.y};
  Vec2 hi{(anchorMax.x - f.pivot.x) * f.size.x, (anchorMax.y - f.pivot.y) * f.size.y};
  return {Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
}

void RectTransform::SyncIn(const Frame& parent) {
  if (IsRootCanvas(Owner())) return;  // the canvas places itself
  Vec2 ref = ReferenceIn(parent);
  Transform& t = GetTransform();
  if (!synced_) {
    // Fresh: at the anchors, unless the transform was already placed.
    Vec3 local = t.LocalPosition();
    if (local.x == 0 && local.y == 0) t.SetLocalPosition({ref.x, ref.y, local.z});
  } else if (ref != lastReference_) {
    // Moves by the change of the reference only: when it goes from 100 to 150, a local x of 130
    // becomes 180 and the anchored 30 is kept.
    Vec3 local = t.LocalPosition();
    t.SetLocalPosition(
        {local.x + ref.x - lastReference_.x, local.y + ref.y - lastReference_.y, local.z});
  }
  lastReference_ = ref;
  synced_ = true;
}

void RectTransform::SyncChain() {
  // Parents first: a child's screen position hangs on theirs.
  for (Transform* p = GetTransform().Parent(); p; p = p->Parent()) {
    if (auto* rt = p->Owner().GetComponent<RectTransform>()) {
      // The nearest rect above syncs everything over it by the same recursion, so the walk can
      // stop here.
      rt->SyncChain();
      break;
    }
    if (auto* c = p->Owner().GetComponent<Canvas>(); c && IsRootCanvas(p->Owner())) {
      c->PlaceOnScreen();
      break;
    }
  }
  if (auto* c = Owner().GetComponent<Canvas>(); c && IsRootCanvas(Owner())) c->PlaceOnScreen();
  SyncIn(FrameOf(GetTransform().Parent()));
}

Vec2 RectTransform::AnchoredPosition() {
  SyncIn(FrameOf(GetTransform().Parent()));
  Vec3 local = GetTransform().LocalPosition();
  return {local.x - lastReference_.x, local.y - lastReference_.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  SyncIn(FrameOf(GetTransform().Parent()));
  Vec3 local = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({lastReference_.x + p.x, lastReference_.y + p.y, local.z});
}

Rect RectTransform::ScreenRectIn(const Frame& parent) const {
  return ScreenRectOf(SizeIn(parent), GetTransform().LossyScale());
}

Rect RectTransform::ScreenRectOf(Vec2 size, Vec3 scale) const {
  Vec3 pos = GetTransform().Position();
  float w = size.x * scale.x, h = size.y * scale.y;
  float x0 = pos.x - pivot.x * w, y0 = pos.y - pivot.y * h;
  return {std::min(x0, x0 + w), std::min(y0, y0 + h), std::fabs(w), std::fabs(h)};
}

Rect RectTransform::ScreenRect() {
  SyncChain();
  return ScreenRectIn(FrameOf(GetTransform().Parent()));
}

bool RectTransform::FlipX() const { return GetTransform().LossyScale().x < 0; }
bool RectTransform::FlipY() const { return GetTransform().LossyScale().y < 0; }

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position) {
  // Anchors and pivot are set first because SetAnchoredPosition derives the reference point from
  // them.
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  SetAnchoredPosition(position);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // In a parent 800 wide, insets of 10 left and 30 right give a width of 760 and a centre shifted
  // by -10.
  sizeDelta = {-(left + right), -(bottom + top)};
  SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

}  // namespace engine::ui
