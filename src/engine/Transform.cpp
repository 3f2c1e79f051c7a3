#include "engine/Transform.hpp"

#include <algorithm>

#include "engine/SceneObject.hpp"

namespace engine {

void Transform::MarkDirty() {
  ++version_;
  dirty_ = true;
  for (auto* c : children_) c->MarkDirty();
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q.Normalized();
  MarkDirty();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

Vec3 Transform::Position() const {
  const Mat4& m = LocalToWorld();
  return {m.m[12], m.m[13], m.m[14]};
}

Quat Transform::Rotation() const {
  Quat q = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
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
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  if (d.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // a parent under its own child would make a loop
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
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  HierarchyChanged();
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
