#pragma once
// Float tweens: a value goes from a start to an end over a duration, handed to an update
// callback on every step. A tween starts playing by itself at the next tween step (unless
// paused first), runs on game time (stands still while the game is paused) or, with
// SetUpdate(true), on real time, and is killed when it completes unless SetAutoKill(false)
// keeps it for a later Restart.
//
//   _showTween = Tween::Float(0, 1, 0.25f, [this](float a) { group->SetAlpha(a); })
//                    .SetUpdate(true).SetAutoKill(false).OnPlay([this] { ... });
//
// Tween is a handle: copies share one tween, and a default or killed handle does nothing.
// Callbacks may pause, restart or kill their own tween (or make new ones): the step notices
// and goes no further with the old run.
#include <functional>
#include <memory>

#include "engine/Ref.hpp"
#include "engine/anim/TweenEase.hpp"

namespace engine {

namespace detail {
struct TweenCore;
}

class Tween {
 public:
  Tween() = default;

  // Needs a running TweenSystem; without one the tween is dead at birth (and says so).
  static Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);

  Tween& SetEase(Ease ease);
  // true: real time, unaffected by the game's time scale.
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetAutoKill(bool autoKill);
  // Killed (without completing) once the object is destroyed, so its callbacks never reach
  // a dead component.
  Tween& SetLink(EngineObject& object);
  Tween& OnPlay(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // Resumes a paused tween (OnPlay fires); does nothing to a complete one.
  void Play();
  void Pause();
  // Back to the start value at once, then plays from the beginning (also after completion).
  void Restart();
  // Goes to the end value and fires OnComplete (then dies, unless auto-kill is off).
  void Complete();
  // Removes the tween; with complete set it first completes.
  void Kill(bool complete = false);

  // Not killed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  float Elapsed() const;
  float Duration() const;
  // The value for the current elapsed time.
  float Value() const;
  explicit operator bool() const { return IsActive(); }
  bool operator==(const Tween& o) const { return core_ == o.core_; }

 private:
  friend class TweenSystem;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  std::shared_ptr<detail::TweenCore> core_;
};

namespace detail {

struct TweenCore {
  float from = 0, to = 0, duration = 0;
  double elapsed = 0;  // summed in double: sixty 1/60 s frames make exactly one second
  Ease ease = Ease::Linear;
  bool unscaled = false;
  bool autoKill = true;
  bool playing = true;   // new tweens play by themselves
  bool started = false;  // OnPlay has fired for the current run
  bool complete = false;
  bool killed = false;
  unsigned serial = 0;  // moves on every restart, completion and kill: a callback changed things
  bool linked = false;
  Ref<EngineObject> link;
  std::function<void(float)> onUpdate;
  std::function<void()> onPlay, onComplete, onKill;

  float ValueAt(double t) const;
  void Write(float value);
  void StartRun();  // playing, and OnPlay if this run has not had it
  void Play();
  void Restart();
  void Finish();
  void Kill(bool complete);
  void Step(float dt);
};

}  // namespace detail
}  // namespace engine
