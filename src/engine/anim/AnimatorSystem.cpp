/*
 * Keeps a list of registered animators and steps each one once per LateFrame, with scaled or
 * unscaled time according to its update mode. Animators may come and go from callbacks during a
 * step, so removal then only blanks the slot, and the blanks are erased when the loop is done.
 */
#include "engine/anim/AnimatorSystem.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "engine/anim/Animator.hpp"

namespace engine {

AnimatorSystem::AnimatorSystem() = default;

AnimatorSystem::~AnimatorSystem() = default;

AnimatorSystem* AnimatorSystem::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<AnimatorSystem>();
}

void AnimatorSystem::Register(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end())
    animators_.push_back(&a);
}

void AnimatorSystem::Unregister(Animator& a) {
  auto it = std::find(animators_.begin(), animators_.end(), &a);
  if (it == animators_.end()) return;
  if (stepping_)
    *it = nullptr;  // the step in progress compacts
  else
    animators_.erase(it);
}

int AnimatorSystem::AnimatorCount() const {
  return static_cast<int>(
      std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a != nullptr; }));
}

void AnimatorSystem::LateFrame() {
  const float scaled = Time::DeltaTime();
  const float unscaled = Time::UnscaledDeltaTime();
  stepping_ = true;
  // Animators enabled by a motion callback join from the next frame.
  const std::size_t count = animators_.size();
  // Indexed because Register may grow the vector during a step and invalidate iterators. Blanked
  // slots keep their place, so no animator is skipped or stepped twice.
  for (std::size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    a->Step(a->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
  }
  stepping_ = false;
  std::erase(animators_, nullptr);
}

}  // namespace engine
