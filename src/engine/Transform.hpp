#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the world
// placement derived on demand and cached until something up the chain moves.
#include <string_view>
#include <vector>

#include "engine/Math.hpp"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Owner() const { return *owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p) {
    // Setting what is already there changes nothing, so it moves nothing on.
    if (p.x == localPosition_.x && p.y == localPosition_.y && p.z == localPosition_.z) return;
    localPosition_ = p;
    MarkDirty();
  }
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

  // A root's world placement is its local one: read without the matrix or a call.
  Vec3 Position() const {
    if (parent_) return ChildPosition();
    positionRead_ = true;
    return localPosition_;
  }
  Quat Rotation() const { return parent_ ? ChildRotation() : localRotation_; }
  Vec3 LossyScale() const { return parent_ ? ChildLossyScale() : localScale_; }
  Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f)); }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());
  void LookAt(const Transform& target, Vec3 worldUp = Vec3::Up()) {
    LookAt(target.Position(), worldUp);
  }

  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return Rotation().Inverse() * d; }
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }

  Transform* Parent() const { return parent_; }
  // Keeps the world placement unless worldPositionStays is false.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children_; }
  Transform* Find(std::string_view name) const;  // direct children, or a "a/b/c" path
  Transform* Root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Bumped whenever the world placement may have changed since it was last read (whoever keeps
  // a version reads the world placement with it, as the colliders do).
  unsigned Version() const { return version_; }

 private:
  friend class SceneObject;
  void MarkDirty();
  Vec3 ChildPosition() const;
  Quat ChildRotation() const;
  Vec3 ChildLossyScale() const;
  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_;
  mutable bool dirty_ = true;
  // A root's world position is its local one: reading it leaves the matrix dirty but must
  // still move the version on at the next change.
  mutable bool positionRead_ = false;
  unsigned version_ = 0;
};

}  // namespace engine
