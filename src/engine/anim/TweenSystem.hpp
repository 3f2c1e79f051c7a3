#pragma once
// Moves every tween once a frame, after LateUpdate: game-time tweens by the frame's scaled
// time, real-time ones by its real time.
#include <memory>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/anim/Tween.hpp"

namespace engine {

class TweenSystem : public EngineSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The running engine's tween system, or null.
  static TweenSystem* Current();

  void LateFrame() override;
  void Step(float scaledDelta, float unscaledDelta);

  // Tweens not yet killed (complete ones kept with auto-kill off count too).
  int ActiveCount() const;
  void KillAll(bool complete = false);

 private:
  friend class Tween;
  void Add(std::shared_ptr<detail::TweenCore> core) { tweens_.push_back(std::move(core)); }
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  bool stepping_ = false;
};

}  // namespace engine
