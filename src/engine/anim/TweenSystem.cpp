#include "engine/anim/TweenSystem.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/Time.hpp"

namespace engine {

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() {
  // The engine is going: handles still held elsewhere turn inactive, without callbacks
  // (their targets are already gone).
  for (auto& t : tweens_) {
    t->killed = true;
    t->playing = false;
  }
}

TweenSystem* TweenSystem::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<TweenSystem>();
}

void TweenSystem::LateFrame() { Step(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

void TweenSystem::Step(float scaledDelta, float unscaledDelta) {
  // Tweens made by callbacks during this step wait for the next one.
  const std::size_t count = tweens_.size();
  stepping_ = true;
  for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];  // a copy: the list may grow meanwhile
    t->Step(t->unscaled ? unscaledDelta : scaledDelta);
  }
  stepping_ = false;
  std::erase_if(tweens_, [](const auto& t) { return t->killed; });
}

int TweenSystem::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed; }));
}

void TweenSystem::KillAll(bool complete) {
  auto all = tweens_;
  for (auto& t : all) t->Kill(complete);
  if (stepping_) return;  // the step in progress tidies up after itself
  std::erase_if(tweens_, [](const auto& t) { return t->killed; });
}

}  // namespace engine
