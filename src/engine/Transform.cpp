#include "engine/Transform.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Misuse.hpp"
#include "engine/SceneObject.hpp"

namespace engine {

void Transform::MarkDirty() {
  // A dirty transform has not been read since it last changed, and neither has anything under
  // it (reading a child reads its parents): the version a reader saw has moved on already.
  if (dirty_ && !positionRead_) return;
  ++version_;
  positionRead_ = false;
  if (dirty_) return;  // the children have not been read since the matrix was: dirty already
  dirty_ = true;
  for (auto* c : children_) c->MarkDirty();
}

namespace {
// a * b for two placements (bottom row 0 0 0 1): the same sums as the full product without
// the terms that are zero.
Mat4 MultiplyPlacements(const Mat4& a, const Mat4& b) {
  // Matrices are stored by column: entry (row, c) is m[c * 4 + row]. Only the last column takes
  // a's offset, so shifts of 1 and 2 along x give 1 * 2 + 1 = 3.
  Mat4 r;
  for (std::size_t c = 0; c < 4; ++c) {
    const float* bc = &b.m[c * 4];
    for (std::size_t row = 0; row < 3; ++row) {
      float v = a.m[row] * bc[0] + a.m[4 + row] * bc[1] + a.m[8 + row] * bc[2];
      if (c == 3) v += a.m[12 + row];
      r.m[c * 4 + row] = v;
    }
    r.m[c * 4 + 3] = c == 3 ? 1.0f : 0.0f;
  }
  return r;
}
}  // namespace

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    // Reading the parent cleans the chain above too, which keeps a clean transform from sitting
    // under a dirty one; MarkDirty's early return relies on that.
    world_ = parent_ ? MultiplyPlacements(parent_->LocalToWorld(), local) : local;
    dirty_ = false;
  }
  return world_;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  // Solves world = M * local for the placement's 3 x 3 part and offset (no full 4 x 4 inverse).
  const float* m = LocalToWorld().m;
  // Example: with the transform at x = 10 and a uniform scale of 2, p.x = 14 gives d.x = 4, c00 =
  // 4 and det = 8, so the local x is 4 * 4 / 8 = 2.
  const Vec3 d{p.x - m[12], p.y - m[13], p.z - m[14]};
  const float c00 = m[5] * m[10] - m[9] * m[6], c01 = m[8] * m[6] - m[4] * m[10],
              c02 = m[4] * m[9] - m[8] * m[5];
  const float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  // A scale of zero on some axis makes det zero, and dividing by it would give infinities or NaN.
  if (std::fabs(det) < 1e-20f) return WorldToLocal().MultiplyPoint3x4(p);
  const float c10 = m[9] * m[2] - m[1] * m[10], c11 = m[0] * m[10] - m[8] * m[2],
              c12 = m[8] * m[1] - m[0] * m[9];
  const float c20 = m[1] * m[6] - m[5] * m[2], c21 = m[4] * m[2] - m[0] * m[6],
              c22 = m[0] * m[5] - m[4] * m[1];
  const float inv = 1.0f / det;
  return {(c00 * d.x + c01 * d.y + c02 * d.z) * inv, (c10 * d.x + c11 * d.y + c12 * d.z) * inv,
          (c20 * d.x + c21 * d.y + c22 * d.z) * inv};
}

// Setting what is already there changes nothing, so it moves nothing on (as for the position).
void Transform::SetLocalRotation(Quat q) {
  q = q.Normalized();
  const Quat& o = localRotation_;
  if (q.x == o.x && q.y == o.y && q.z == o.z && q.w == o.w) return;
  localRotation_ = q;
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  if (s.x == localScale_.x && s.y == localScale_.y && s.z == localScale_.z) return;
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::ChildPosition() const {
  const Mat4& m = LocalToWorld();
  return {m.m[12], m.m[13], m.m[14]};
}

Quat Transform::ChildRotation() const {
  Quat q = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

Vec3 Transform::ChildLossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

void Transform::Translate(Vec3 d, Space space) {
  SetPosition(Position() + (space == Space::Self ? Rotation() * d : d));
}

void Transform::Rotate(Vec3 e, Space space) {
  Quat r = Quat::Euler(e);
  // On the right, r turns about the object's own axes; on the left, about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  // Closer than about 1e-6 there is no usable direction, so the rotation stays as it is.
  if (d.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  bool loop = false;
  for (const Transform* p = parent; p && !loop; p = p->parent_) loop = p == this;
  VARDO_CHECK(!loop, "'" + Owner().Name() + "' cannot go under '" + parent->Owner().Name() +
                         "', which is itself or under it: that would make a loop");
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? (parent_->Rotation().Inverse() * wr).Normalized() : wr;
    Vec3 ps = parent_ ? parent_->LossyScale() : Vec3::One();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  MarkDirty();
  HierarchyChanged();
  owner_->ParentChanged();
}

Transform* Transform::Find(std::string_view name) const {
  auto slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (auto* c : children_)
    if (c->owner_->Name() == head) {
      if (slash == std::string_view::npos) return c;
      // A dead end moves on to the next sibling of the same name: for "Arm/Hand", a first Arm
      // without a Hand does not hide a second one that has it.
      if (auto* r = c->Find(name.substr(slash + 1))) return r;
    }
  return nullptr;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Taken out first, so index counts positions among the other siblings: in A, B, C, moving A to 1
  // gives B, A, C.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  HierarchyChanged();
}
// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
