/*
 * Runs the life of a tween: TweenCore holds the state and moves it on, and Tween is a thin handle
 * that forwards to it and tolerates being empty. A step adds time, writes the eased value and ends
 * in Finish, which normally leads to Kill. User callbacks can re-enter at several of these points,
 * so the code notes serial before calling out and stops if it has changed since.
 */
#include "engine/anim/Tween.hpp"

#include <cmath>

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/anim/TweenSystem.hpp"

namespace engine {

namespace detail {

float TweenCore::ValueAt(double t) const {
  // A zero duration counts as fully elapsed, which avoids the division and gives the end value at
  // once.
  float f = duration > 0 ? Clamp01(static_cast<float>(t / duration)) : 1.0f;
  return Lerp(from, to, EaseValue(ease, f));
}

void TweenCore::Write(float value) {
  if (onUpdate) onUpdate(value);
}

void TweenCore::StartRun() {
  // A new tween has playing set but not started, so its first step fires OnPlay. Resuming after a
  // pause fires it again, while Play or Restart on a tween already running does not.
  bool wasRunning = playing && started;
  playing = true;
  started = true;
  if (!wasRunning && onPlay) onPlay();
}

void TweenCore::Play() {
  if (killed || complete) return;
  StartRun();
}

void TweenCore::Restart() {
  if (killed) return;
  elapsed = 0;
  complete = false;
  unsigned s = ++serial;
  Write(ValueAt(0));
  if (serial != s) return;  // the update callback already did something else with it
  StartRun();
}

void TweenCore::Finish() {
  if (killed || complete) return;
  elapsed = duration;
  // State is settled before the callbacks run, so they see a complete tween and may restart it.
  complete = true;
  playing = false;
  unsigned s = ++serial;
  Write(to);
  if (serial != s) return;
  if (onComplete) onComplete();
  if (serial != s) return;  // restarted or killed from OnComplete
  if (autoKill) Kill(false);
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst && !complete) {
    bool keep = autoKill;
    autoKill = false;  // Finish must not kill: we do it below, once
    Finish();
    autoKill = keep;
    // A callback may have killed the tween already, and OnKill must not fire twice. A restart from
    // OnComplete does not save it: the kill below still goes ahead.
    if (killed) return;
  }
  killed = true;
  playing = false;
  ++serial;
  if (onKill) onKill();
}

void TweenCore::Step(float dt) {
  if (killed || !playing || complete) return;
  // linked tells a tween whose object is gone from one that was never linked; both have an empty
  // link.
  if (linked && !link) {
    Kill(false);
    return;
  }
  unsigned s = serial;
  if (!started) {
    StartRun();
    if (serial != s || !playing || killed) return;
  }
  elapsed += dt;
  // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost one
  // extra frame just short of the end.
  if (elapsed >= duration - 1e-6) {
    Finish();
    return;
  }
  Write(ValueAt(elapsed));
}

}  // namespace detail

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
  auto core = std::make_shared<detail::TweenCore>();
  core->from = from;
  core->to = to;
  if (!std::isfinite(duration) || duration < 0) {
    Log::Error("Tween: bad duration " + std::to_string(duration) + "; using 0");
    duration = 0;
  }
  core->duration = duration;
  core->onUpdate = std::move(onUpdate);
  // The system shares ownership of the core, so a tween keeps running even when the caller drops
  // the handle.
  if (auto* system = TweenSystem::Current()) {
    system->Add(core);
  } else {
    Log::Error("Tween: no tween system is running; the tween will not move");
    core->killed = true;
    core->playing = false;
  }
  return Tween(std::move(core));
}

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (core_) core_->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (core_) core_->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetLink(EngineObject& object) {
  if (core_) {
    core_->linked = true;
    core_->link = Ref<EngineObject>(&object);
  }
  return *this;
}
Tween& Tween::OnPlay(std::function<void()> callback) {
  if (core_) core_->onPlay = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (core_) core_->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
  if (core_) core_->onKill = std::move(callback);
  return *this;
}

// Each call holds its own reference, so a callback that drops the last handle to the tween
// cannot free it under our feet.
void Tween::Play() {
  if (auto c = core_) c->Play();
}
void Tween::Pause() {
  if (core_ && !core_->killed) core_->playing = false;
}
void Tween::Restart() {
  if (auto c = core_) c->Restart();
}
void Tween::Complete() {
  if (auto c = core_) c->Finish();
}
void Tween::Kill(bool complete) {
  if (auto c = core_) c->Kill(complete);
}

bool Tween::IsActive() const { return core_ && !core_->killed; }
bool Tween::IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
float Tween::Elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }
float Tween::Duration() const { return core_ ? core_->duration : 0.0f; }
float Tween::Value() const { return core_ ? core_->ValueAt(core_->elapsed) : 0.0f; }

}  // namespace engine
