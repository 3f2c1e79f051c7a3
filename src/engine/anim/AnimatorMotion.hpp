#pragma once
// Simple visible motion for animator parameters, for objects that have no authored
// animations: a trigger plays its motion once, a bool (or a number that is not 0) holds it
// while on. Periodic motions (hop, shake, spin, pulse) repeat while held and finish their
// cycle when let go; pose motions (tilt, sink) ease into the pose, stay, and ease back out.
//
// The motion is drawn on the target (this object unless told otherwise) around the pose it
// had when the motion began, and the target is left at that pose when all motion is over.
// While a motion runs it owns the target's local placement, so give it a child "visual"
// object when game code moves the object itself.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/anim/Animator.hpp"

namespace engine {

class SceneObject;

enum class MotionKind {
  Hop,         // up and down by amplitude (units)
  Shake,       // side to side by amplitude, dying away
  Spin,        // about the up axis by amplitude degrees
  Tilt,        // lean forward by amplitude degrees (negative: backward)
  ScalePulse,  // grow by the fraction amplitude and back
  Sink,        // down by amplitude (units)
};

struct MotionShape {
  MotionKind kind = MotionKind::Hop;
  float amplitude = 1;
  float duration = 0.5f;  // one cycle, or the time to ease into a pose
};

class AnimatorMotion : public Component {
 public:
  // parameter -> motion; a second mapping of the same parameter replaces the first.
  AnimatorMotion& Map(std::string parameter, MotionKind kind, float amplitude, float duration);
  // The game's parameter names with a motion each (jump hops, hit shakes, dead tips over...).
  AnimatorMotion& MapDefaults();
  void SetTarget(SceneObject& target);
  // The animator to follow; by default the one on this object, found on Awake.
  void Follow(Animator& animator);

  bool Moving() const { return !active_.empty(); }
  int ActiveCount() const { return static_cast<int>(active_.size()); }

  void Awake() override;
  void OnDestroy() override;

 private:
  struct Mapping {
    std::string parameter;
    MotionShape shape;
  };
  struct Active {
    std::string parameter;
    MotionShape shape;
    float time = 0;
    bool held = false;       // a bool that is still on
    bool releasing = false;  // a pose easing back out
    float weight = 0;        // how far into its pose (pose motions)
  };
  const Mapping* FindMapping(std::string_view parameter) const;
  void OnParameter(const std::string& name, const AnimatorParameter& value);
  void Advance(float dt);
  void Apply();
  Transform* Target() const;

  std::vector<Mapping> mappings_;
  std::vector<Active> active_;
  Ref<Animator> animator_;
  Ref<SceneObject> target_;
  bool hasRest_ = false;
  Vec3 restPosition_;
  Quat restRotation_;
  Vec3 restScale_ = Vec3::One();
};

}  // namespace engine
