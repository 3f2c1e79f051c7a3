#include "engine/anim/AnimatorMotion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.hpp"

namespace engine {

namespace {

bool IsPose(MotionKind k) { return k == MotionKind::Tilt || k == MotionKind::Sink; }

float SmoothStep(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

}  // namespace

AnimatorMotion& AnimatorMotion::Map(std::string parameter, MotionKind kind, float amplitude,
                                    float duration) {
  MotionShape shape{kind, amplitude, std::max(0.01f, duration)};
  for (auto& m : mappings_)
    if (m.parameter == parameter) {
      m.shape = shape;
      return *this;
    }
  mappings_.push_back({std::move(parameter), shape});
  // At most one motion runs per mapping: room for all of them now, none to find mid-game.
  active_.reserve(mappings_.size());
  return *this;
}

AnimatorMotion& AnimatorMotion::MapDefaults() {
  Map("Jump", MotionKind::Hop, 1.5f, 0.6f);
  Map("Up", MotionKind::Hop, 0.6f, 0.4f);
  Map("Run", MotionKind::Hop, 0.15f, 0.3f);
  Map("Fly", MotionKind::Spin, 360.0f, 0.8f);
  Map("Hit", MotionKind::Shake, 0.25f, 0.35f);
  Map("Dead", MotionKind::Tilt, 90.0f, 0.4f);
  Map("Win", MotionKind::Hop, 0.5f, 0.5f);
  Map("Kick", MotionKind::Tilt, -30.0f, 0.35f);
  Map("Attack", MotionKind::Tilt, 25.0f, 0.4f);
  Map("UseMagic", MotionKind::Spin, 360.0f, 0.8f);
  Map("Pushing", MotionKind::Tilt, 15.0f, 0.3f);
  Map("Shot", MotionKind::ScalePulse, 0.2f, 0.2f);
  Map("Feil", MotionKind::Sink, 0.3f, 0.3f);
  return *this;
}

void AnimatorMotion::SetTarget(SceneObject& target) {
  if (hasRest_) Apply();  // nothing moves twice: the old target keeps its rest pose
  target_ = Ref<SceneObject>(&target);
  hasRest_ = false;
  active_.clear();
}

void AnimatorMotion::Follow(Animator& animator) {
  if (animator_) animator_->ClearMotion();
  animator_ = Ref<Animator>(&animator);
  // Both callbacks test this Ref and Enabled() on each call, so a disabled component ignores
  // parameter changes and its running motions freeze where they are.
  Ref<AnimatorMotion> self(this);
  animator.SetMotion(
      [self](const std::string& name, const AnimatorParameter& value) {
        if (self && self->Enabled()) self->OnParameter(name, value);
      },
      [self](float dt) {
        if (self && self->Enabled()) self->Advance(dt);
      });
}

void AnimatorMotion::Awake() {
  // An animator given to Follow before Awake wins over the one on this object.
  if (!animator_)
    if (auto* a = GetComponent<Animator>()) Follow(*a);
}

void AnimatorMotion::OnDestroy() {
  if (animator_) animator_->ClearMotion();
}

Transform* AnimatorMotion::Target() const {
  if (target_) return &target_->GetTransform();
  return &GetTransform();
}

const AnimatorMotion::Mapping* AnimatorMotion::FindMapping(std::string_view parameter) const {
  for (auto& m : mappings_)
    if (m.parameter == parameter) return &m;
  return nullptr;
}

void AnimatorMotion::OnParameter(const std::string& name, const AnimatorParameter& value) {
  const Mapping* m = FindMapping(name);
  if (!m) return;
  auto it = std::find_if(active_.begin(), active_.end(),
                         [&](const Active& a) { return a.parameter == name; });
  bool trigger = value.type == AnimatorParameterType::Trigger;
  bool on = value.On();
  if (!on) {
    // Let go: periodic motions finish their cycle, poses ease back out.
    if (it != active_.end()) {
      it->held = false;
      if (IsPose(it->shape.kind)) it->releasing = true;
    }
    return;
  }
  // Captured only when no motion holds a rest pose yet; in mid-motion the target is displaced, and
  // that offset would become the new rest.
  if (!hasRest_) {
    Transform* t = Target();
    restPosition_ = t->LocalPosition();
    restRotation_ = t->LocalRotation();
    restScale_ = t->LocalScale();
    hasRest_ = true;
  }
  if (it != active_.end()) {
    // Again while still going: a trigger starts over, a held motion carries on.
    if (trigger) it->time = 0;
    it->held = !trigger;
    it->releasing = false;
    return;
  }
  Active a;
  a.parameter = name;
  // A copy, so a later Map call does not alter a motion already running.
  a.shape = m->shape;
  a.held = !trigger;
  active_.push_back(a);
}

void AnimatorMotion::Advance(float dt) {
  if (active_.empty()) return;
  for (auto& a : active_) {
    float d = a.shape.duration;
    if (IsPose(a.shape.kind) && (a.held || a.releasing)) {
      // With a duration of 0.4, a dt of 0.1 moves the weight by 0.25. A pose let go when halfway
      // in therefore eases out in half the duration.
      a.weight = Clamp01(a.weight + (a.releasing ? -dt : dt) / d);
      continue;
    }
    a.time += dt;
    // fmod keeps the overshoot so the rhythm does not drift: a time of 0.65 with a duration of 0.6
    // continues at 0.05.
    if (a.held && a.time >= d) a.time = std::fmod(a.time, d);  // periodic, held: keep going
  }
  std::erase_if(active_, [](const Active& a) {
    if (IsPose(a.shape.kind) && (a.held || a.releasing)) return a.releasing && a.weight <= 0;
    return a.time >= a.shape.duration;
  });
  // Needed even when the last motion was just dropped: with active_ empty it writes the rest pose
  // itself. hasRest_ may be cleared only afterwards, because Apply returns early without it.
  Apply();
  if (active_.empty()) hasRest_ = false;
}

void AnimatorMotion::Apply() {
  if (!hasRest_) return;
  Vec3 offset;
  Quat turn = Quat::Identity();
  float grow = 1;
  for (const auto& a : active_) {
    float p = Clamp01(a.time / a.shape.duration);
    float amp = a.shape.amplitude;
    bool pose = IsPose(a.shape.kind) && (a.held || a.releasing);
    // A pose triggered once leans in and straight back out over its duration.
    float lean = pose ? SmoothStep(a.weight) : std::sin(kPi * p);
    switch (a.shape.kind) {
      case MotionKind::Hop:
        // A parabola that is 0 at both ends and 1 at p = 0.5, so an amplitude of 1.5 peaks at 1.5
        // units halfway through.
        offset.y += amp * 4 * p * (1 - p);
        break;
      case MotionKind::Shake:
        // Four full swings per duration; the factor 1 - p fades them out, while a held shake keeps
        // its full strength.
        offset.x += amp * std::sin(2 * kPi * 4 * p) * (a.held ? 1 : 1 - p);
        break;
      case MotionKind::Spin:
        turn = turn * Quat::AngleAxis(amp * p, Vec3::Up());
        break;
      case MotionKind::Tilt:
        turn = turn * Quat::AngleAxis(amp * lean, Vec3::Right());
        break;
      case MotionKind::ScalePulse:
        grow *= 1 + amp * std::sin(kPi * p);
        break;
      case MotionKind::Sink:
        offset.y -= amp * lean;
        break;
    }
  }
  Transform* t = Target();
  t->SetLocalPosition(restPosition_ + offset);
  t->SetLocalRotation(restRotation_ * turn);
  t->SetLocalScale(restScale_ * grow);
}

}  // namespace engine
