#pragma once
// The rectangle of a UI object inside its parent's: anchors (fractions of the parent's rect),
// a pivot (fraction of its own), a size delta (its size beyond the anchors' spread) and an
// anchored position (its pivot relative to the anchors' reference point).
//
// The object's Transform stays the truth for where it is: the anchored position is read from
// and written to its local position, so moving the transform (a floating label placed at a
// screen point) moves the rect. When the parent's rect or the anchors change, the local
// position follows so that the anchored position is kept. A new rect transform starts at
// anchored position (0, 0), unless its transform had been moved already.
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/render/Rect.hpp"

namespace engine::ui {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 AnchoredPosition();
  void SetAnchoredPosition(Vec2 p);
  // Width and height in the parent's units (before any scale).
  Vec2 Size();
  // Where it is on the screen, scale included (a negative scale flips the rect, see Flip*).
  Rect ScreenRect();
  bool FlipX() const;
  bool FlipY() const;

  // Shorthands for building layouts.
  // Fixed size at one anchor point of the parent, pivot there too, offset by `position`.
  void Place(Vec2 anchor, Vec2 size, Vec2 position = {});
  // Fills the parent, less the given insets.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The same, for a parent frame already known (the UI walk goes top-down and knows it).
  // SyncIn brings the local position in line with the parent's current rect.
  struct Frame {
    Vec2 size;
    Vec2 pivot;
  };
  void SyncIn(const Frame& parent);
  Vec2 SizeIn(const Frame& parent) const;
  Rect ScreenRectIn(const Frame& parent) const;  // after SyncIn
  // The same for the size and scale already worked out (SizeIn, the transform's LossyScale).
  Rect ScreenRectOf(Vec2 size, Vec3 lossyScale) const;

  // The rect a UI object lays itself out in: its parent's, or the screen for children of a
  // root canvas and for objects under no canvas at all.
  static Frame FrameOf(const Transform* parent);
  static Frame ScreenFrame();
  static bool IsRootCanvas(const SceneObject& o);

 private:
  // The anchors' reference point for the pivot, in the parent's local space.
  Vec2 ReferenceIn(const Frame& f) const;
  void SyncChain();
  Vec2 lastReference_{};
  bool synced_ = false;
};

}  // namespace engine::ui
