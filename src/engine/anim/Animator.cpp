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

Animator::Animator() {
  // Room for the changes of a frame, so the first ones made mid-game allocate nothing.
  pending_.reserve(8);
  stepping_.reserve(8);
}

std::size_t Animator::Find(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return i;
  return kNone;
}

std::size_t Animator::Prepare(std::string_view name, AnimatorParameterType type) {
  std::size_t i = Find(name);
  if (i == kNone) {
    Named& made = parameters_.emplace_back();
    made.name = name;
    made.value.type = type;
    return parameters_.size() - 1;
  }
  const AnimatorParameterType was = parameters_[i].value.type;
  if (was != type) {
    Log::Error("Animator on \"" + Owner().Name() + "\": parameter \"" + std::string(name) +
               "\" is a " + KindName(was) + ", not a " + KindName(type));
    return kNone;
  }
  return i;
}

void Animator::Changed(std::size_t index) {
  if (std::find(pending_.begin(), pending_.end(), index) == pending_.end())
    pending_.push_back(index);
  // The name lives in the parameter, which keeps its place whatever the listeners add.
  const Named& p = parameters_[index];
  parameterChanged.Invoke(p.name, p.value);
}

void Animator::SetBool(std::string_view name, bool value) {
  const std::size_t i = Prepare(name, AnimatorParameterType::Bool);
  if (i == kNone || parameters_[i].value.boolValue == value) return;
  parameters_[i].value.boolValue = value;
  Changed(i);
}

bool Animator::GetBool(std::string_view name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Bool && p->boolValue;
}

void Animator::SetTrigger(std::string_view name) {
  const std::size_t i = Prepare(name, AnimatorParameterType::Trigger);
  if (i == kNone) return;
  parameters_[i].value.boolValue = true;
  ++parameters_[i].triggers;
  Changed(i);
}

void Animator::ResetTrigger(std::string_view name) {
  const std::size_t i = Prepare(name, AnimatorParameterType::Trigger);
  if (i == kNone || !parameters_[i].value.boolValue) return;
  parameters_[i].value.boolValue = false;
  Changed(i);
}

bool Animator::GetTrigger(std::string_view name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
  const std::size_t i = Prepare(name, AnimatorParameterType::Float);
  if (i == kNone || parameters_[i].value.floatValue == value) return;
  parameters_[i].value.floatValue = value;
  Changed(i);
}

float Animator::GetFloat(std::string_view name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  const std::size_t i = Prepare(name, AnimatorParameterType::Int);
  if (i == kNone || parameters_[i].value.intValue == value) return;
  parameters_[i].value.intValue = value;
  Changed(i);
}

int Animator::GetInteger(std::string_view name) const {
  auto* p = FindParameter(name);
  return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}

void Animator::AddParameter(std::string_view name, AnimatorParameterType type) {
  Prepare(name, type);
}

bool Animator::HasParameter(std::string_view name) const { return Find(name) != kNone; }

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  const std::size_t i = Find(name);
  return i == kNone ? nullptr : &parameters_[i].value;
}

int Animator::TriggerCount(std::string_view name) const {
  const std::size_t i = Find(name);
  return i == kNone ? 0 : parameters_[i].triggers;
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
    std::vector<std::size_t>& changes = stepping_;
    changes.clear();
    changes.swap(pending_);           // both keep their capacity from step to step
    const auto onChange = onChange_;  // a callback may replace the motion
    for (const std::size_t i : changes) {
      if (!onChange) continue;
      const Named& p = parameters_[i];
      // A trigger reset before anyone saw it never happened, as far as motion goes.
      if (p.value.type == AnimatorParameterType::Trigger && !p.value.boolValue) continue;
      AnimatorParameter value = p.value;
      (*onChange)(p.name, value);
    }
    for (const std::size_t i : changes) {
      Named& p = parameters_[i];
      if (p.value.type != AnimatorParameterType::Trigger) continue;
      // Set again by a callback: that one is for the next step.
      if (std::find(pending_.begin(), pending_.end(), i) != pending_.end()) continue;
      p.value.boolValue = false;
    }
  }
  if (onAdvance_) {
    const auto advance = onAdvance_;  // kept alive should the call replace it
    (*advance)(deltaTime);
  }
}

}  // namespace engine
