#include "game/mortars/VSMortalManager.hpp"

#include <algorithm>

#include "core/TovuLog.hpp"
#include "engine/Time.hpp"
#include "engine/Waits.hpp"
#include "game/mortars/VSMortal.hpp"

namespace vs {

void VSMortalManager::Awake() {
  if (!Instance) Instance = this;
}

void VSMortalManager::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void VSMortalManager::StartShooting(int countBullet) {
  // One battery run at a time: a new start takes over from the one going on.
  running_.Stop();
  running_ = StartRoutine(Shooting(countBullet));
}

void VSMortalManager::StopMortal() {
  isEnabled = true;
  for (auto& mortal : mortals)
    if (mortal) mortal->Stop();
}

engine::Routine VSMortalManager::RollTo(engine::Vec3 to, float direction) {
  engine::Transform& t = GetTransform();
  float best = engine::Vec3::Distance(t.Position(), to);
  int away = 0;
  while (best > ArriveDistance) {
    t.Translate({0, 0, direction * speed * engine::Time::SmoothDeltaTime()});
    co_await engine::wait::NextFrame();
    const float d = engine::Vec3::Distance(t.Position(), to);
    // A stop point off the battery's track would keep it rolling for ever: give up once it
    // has only moved away for a second and a half.
    away = d > best ? away + 1 : 0;
    best = std::min(best, d);
    if (away > 90) {
      tovu::TovuLog::LogError(Owner().Name(), "The battery cannot reach its stop point");
      co_return;
    }
    if (d <= ArriveDistance) co_return;
  }
}

engine::Routine VSMortalManager::Shooting(int countBullet) {
  isEnabled = false;
  shotCount_ = 0;
  phase_ = Phase::RollingIn;
  co_await RollTo(shotPos, 1);
  phase_ = Phase::Firing;
  while (shotCount_ < countBullet && !isEnabled) {
    for (std::size_t i = 0; i < mortals.size(); ++i) {
      if (VSMortal* mortal = mortals[i].Get()) co_await mortal->Shooting();
      ++shotCount_;
    }
    if (mortals.empty()) break;
  }
  phase_ = Phase::RollingOut;
  co_await RollTo(endPos, -1);
  isEnabled = false;
  phase_ = Phase::Idle;
}

}  // namespace vs
