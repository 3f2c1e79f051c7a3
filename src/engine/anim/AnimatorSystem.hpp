#pragma once
// Steps every enabled animator once a frame, after the tweens.
#include <vector>

#include "engine/Engine.hpp"

namespace engine {

class Animator;

class AnimatorSystem : public EngineSystem {
 public:
  AnimatorSystem();
  ~AnimatorSystem() override;
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  static AnimatorSystem* Current();

  void LateFrame() override;
  int AnimatorCount() const;

 private:
  friend class Animator;
  void Register(Animator& a);
  void Unregister(Animator& a);
  std::vector<Animator*> animators_;  // null where one left during a step
  bool stepping_ = false;
};

}  // namespace engine
