/*
 * Keeps named, typed parameters and delivers their changes to motion callbacks in batches. A
 * setter goes through Prepare, which finds or creates the parameter, and then Changed, which
 * queues the name and raises the event at once. Step later drains the queue: it passes current
 * values to the change callback, clears the triggers it went through, and finally calls the
 * advance callback. Enabling and disabling only joins or leaves the current animator system;
 * parameters and queued names stay.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>

#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/AnimatorSystem.hpp"

namespace engine {

namespace {

const char* KindName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

}  // namespace

bool AnimatorParameter::On() const {
  switch (type) {
    case AnimatorParameterType::Float:
      return floatValue != 0;
    case AnimatorParameterType::Int:
      return intValue != 0;
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
      return boolValue;
  }
  return false;
}

float AnimatorParameter::AsFloat() const {
  switch (type) {
    case AnimatorParameterType::Float:
      return floatValue;
    case AnimatorParameterType::Int:
      return static_cast<float>(intValue);
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
      return boolValue ? 1.0f : 0.0f;
  }
  return 0;
}

Animator::~Animator() {
  // The stored pointer is only compared until it proves to be the current system, so one that has
  // since been replaced is not called.
  if (system_ && system_ == AnimatorSystem::Current()) system_->Unregister(*this);
}

void Animator::OnEnable() {
  system_ = AnimatorSystem::Current();
  if (system_) system_->Register(*this);
}

void Animator::OnDisable() {
  if (system_ && system_ == AnimatorSystem::Current()) system_->Unregister(*this);
  // Forgetting the system keeps the destructor from unregistering a second time.
  system_ = nullptr;
}

// Returns null on a type mismatch, which the setters take as a sign to stop. The pointer stays
// valid when other parameters are added, since map nodes do not move.
AnimatorParameter* Animator::Prepare(std::string_view name, AnimatorParameterType type) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    AnimatorParameter p;
    p.type = type;
    it = parameters_.emplace(std::string(name), p).first;
  } else if (it->second.type != type) {
    Log::Error("Animator on \"" + Owner().Name() + "\": parameter \"" + std::string(name) +
               "\" is a " + KindName(it->second.type) + ", not a " + KindName(type));
    return nullptr;
  }
  return &it->second;
}

void Animator::Changed(const std::string& name, const AnimatorParameter& value) {
  // A name is queued once and its value is read at the step, so a float set to 1, 2 and 3 between
  // steps reaches the motion once, as 3, while the event fires three times.
  if (std::find(pending_.begin(), pending_.end(), name) == pending_.end()) pending_.push_back(name);
  parameterChanged.Invoke(name, value);
}

void Animator::SetBool(std::string_view name, bool value) {
  auto* p = Prepare(name, AnimatorParameterType::Bool);
  // A new parameter starts out false, so a first call with false creates it but queues and raises
  // nothing.
  if (!p || p->boolValue == value) return;
  p->boolValue = value;
  Changed(std::string(name), *p);
}

bool Animator::GetBool(std::string_view name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Bool && p->boolValue;
}

void Animator::SetTrigger(std::string_view name) {
  auto* p = Prepare(name, AnimatorParameterType::Trigger);
  if (!p) return;
  // There is no check for an unchanged value here: setting a trigger that is already set still
  // counts and raises the event again.
  p->boolValue = true;
  ++triggerCounts_[std::string(name)];
  Changed(std::string(name), *p);
}

void Animator::ResetTrigger(std::string_view name) {
  auto* p = Prepare(name, AnimatorParameterType::Trigger);
  if (!p || !p->boolValue) return;
  // The name stays queued from the earlier set; Step skips it because the trigger is now off.
  p->boolValue = false;
  Changed(std::string(name), *p);
}

bool Animator::GetTrigger(std::string_view name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
  auto* p = Prepare(name, AnimatorParameterType::Float);
  if (!p || p->floatValue == value) return;
  p->floatValue = value;
  Changed(std::string(name), *p);
}

float Animator::GetFloat(std::string_view name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  auto* p = Prepare(name, AnimatorParameterType::Int);
  if (!p || p->intValue == value) return;
  p->intValue = value;
  Changed(std::string(name), *p);
}

int Animator::GetInteger(std::string_view name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}

void Animator::AddParameter(std::string_view name, AnimatorParameterType type) {
  Prepare(name, type);
}

bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

int Animator::TriggerCount(std::string_view name) const {
  auto it = triggerCounts_.find(name);
  return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::SetMotion(MotionCallback onChange, AdvanceCallback onAdvance) {
  // An empty function is stored as null, so HasMotion and Step need only test the pointer and
  // never call an empty function.
  onChange_ = onChange ? std::make_shared<const MotionCallback>(std::move(onChange)) : nullptr;
  onAdvance_ = onAdvance ? std::make_shared<const AdvanceCallback>(std::move(onAdvance)) : nullptr;
}

void Animator::ClearMotion() {
  onChange_ = nullptr;
  onAdvance_ = nullptr;
}

void Animator::Step(float deltaTime) {
  if (!pending_.empty()) {
    // Callbacks may set parameters again: those changes go to the next step.
    std::vector<std::string>& changes = stepping_;
    changes.clear();
    changes.swap(pending_);           // both keep their capacity from step to step
    const auto onChange = onChange_;  // a callback may replace the motion
    for (const auto& name : changes) {
      auto* p = FindParameter(name);
      if (!p || !onChange) continue;
      // A trigger reset before anyone saw it never happened, as far as motion goes.
      if (p->type == AnimatorParameterType::Trigger && !p->boolValue) continue;
      // The callback gets a copy, so its value holds still even if it sets the same parameter
      // again.
      AnimatorParameter value = *p;
      (*onChange)(name, value);
    }
    // Triggers are cleared in a second pass, so each one delivered still reads as set while the
    // callbacks for the other names run. This pass also runs without a change callback, so
    // triggers do not pile up until a motion is given.
    for (const auto& name : changes) {
      auto it = parameters_.find(name);
      if (it == parameters_.end() || it->second.type != AnimatorParameterType::Trigger) continue;
      // Set again by a callback: that one is for the next step.
      if (std::find(pending_.begin(), pending_.end(), name) != pending_.end()) continue;
      // Written directly rather than through ResetTrigger, so consuming a trigger neither raises
      // the event nor queues the name again.
      it->second.boolValue = false;
    }
  }
  // Read only after the changes are delivered, so a motion installed by a change callback already
  // advances in this step.
  if (onAdvance_) {
    const auto advance = onAdvance_;  // kept alive should the call replace it
    (*advance)(deltaTime);
  }
}

}  // namespace engine
