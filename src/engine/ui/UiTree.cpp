#include "engine/ui/UiTree.hpp"

#include <cmath>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/render/ComponentRegistry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine::ui {

namespace {

struct Walk {
  std::vector<UiElement>& out;

  void Visit(SceneObject& o, const RectTransform::Frame& parentFrame, const Rect& parentRect,
             float alpha, bool interactable, bool blocks, bool root) {
    if (!o.ActiveSelf()) return;
    // One look through the components: the canvas groups, and whether there is a rect
    // transform to lay out or a graphic to list (most objects have one and not the other).
    bool anyRect = false, anyGraphic = false;
    for (auto& c : o.Components()) {
      Component& component = *c;
      if (auto* g = ComponentAs<CanvasGroup>(&component)) {
        if (!g->Enabled() || g->Destroying()) continue;
        alpha *= Clamp01(g->alpha);
        interactable = interactable && g->interactable;
        blocks = blocks && g->blocksRaycasts;
      } else if (ComponentIsA<RectTransform>(component)) {
        anyRect = true;
      } else if (ComponentIsA<Graphic>(component)) {
        anyGraphic = true;
      }
    }
    RectTransform* rt = anyRect && !root ? o.GetComponent<RectTransform>() : nullptr;
    RectTransform::Frame frame = parentFrame;
    Rect rect = parentRect;
    bool flipX = false, flipY = false;
    Vec2 scale{1, 1};
    if (root) {
      frame = RectTransform::ScreenFrame();
      rect = {0, 0, frame.size.x, frame.size.y};
    } else if (rt) {
      rt->SyncIn(parentFrame);
      const Vec2 size = rt->SizeIn(parentFrame);
      const Vec3 s = o.GetTransform().LossyScale();
      rect = rt->ScreenRectOf(size, s);
      frame = {size, rt->pivot};
      flipX = s.x < 0;
      flipY = s.y < 0;
      scale = {std::fabs(s.x), std::fabs(s.y)};
    }
    if (anyGraphic)
      for (auto& c : o.Components()) {
        auto* g = ComponentAs<Graphic>(c.get());
        if (!g || !g->IsActiveAndEnabled()) continue;
        out.push_back({g, rect, flipX, flipY, scale, alpha, interactable, blocks});
      }
    for (Transform* child : o.GetTransform().Children())
      Visit(child->Owner(), frame, rect, alpha, interactable, blocks, false);
  }
};

}  // namespace

namespace {
// Main thread only; the list keeps its capacity between walks.
struct UiTreeCache {
  std::vector<UiElement> elements;
  std::vector<Canvas*> roots;
  const Engine* engine = nullptr;
  std::int64_t frame = -1;
  std::uint64_t version = 0;
  bool valid = false;
};
UiTreeCache& TheUiTreeCache() {
  static UiTreeCache cache;
  return cache;
}

void CollectUiInto(std::vector<UiElement>& out, std::vector<Canvas*>& roots) {
  out.clear();
  roots.clear();
  for (Canvas* c : ComponentRegistry<Canvas>::Items())
    if (c->IsActiveAndEnabled() && RectTransform::IsRootCanvas(c->Owner())) roots.push_back(c);
  // Stable, in place: a few canvases, and std::stable_sort would take a buffer every walk.
  for (std::size_t i = 1; i < roots.size(); ++i)
    for (std::size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j)
      std::swap(roots[j], roots[j - 1]);
  Walk walk{out};
  for (Canvas* c : roots) {
    c->PlaceOnScreen();
    Rect screen{0, 0, RectTransform::ScreenFrame().size.x, RectTransform::ScreenFrame().size.y};
    walk.Visit(c->Owner(), RectTransform::ScreenFrame(), screen, 1, true, true, true);
  }
}
}  // namespace

std::vector<UiElement> UiTree::Collect() {
  std::vector<UiElement> out;
  std::vector<Canvas*> roots;
  CollectUiInto(out, roots);
  return out;
}

const std::vector<UiElement>& UiTree::Current() {
  UiTreeCache& cache = TheUiTreeCache();
  const Engine* engine = Engine::CurrentOrNull();
  const std::int64_t frame = Time::FrameCount();
  if (!cache.valid || cache.engine != engine || cache.frame != frame ||
      cache.version != HierarchyVersion()) {
    CollectUiInto(cache.elements, cache.roots);
    cache.engine = engine;
    cache.frame = frame;
    // Read after the walk, so a version change made by the walk itself does not discard the new
    // list on the next call.
    cache.version = HierarchyVersion();
    cache.valid = true;
  }
  return cache.elements;
}

void UiTree::Invalidate() { TheUiTreeCache().valid = false; }

}  // namespace engine::ui
