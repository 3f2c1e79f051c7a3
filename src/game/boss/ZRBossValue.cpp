/*
 * Holds the fight's numbers and keeps the UI in step: healths and energy are written through
 * Gauge, which clamps and displays them, while the tap window is only clamped. The battle calls
 * Update once per fight frame, before it adds a tap.
 */
#include "game/boss/ZRBossValue.hpp"

#include <algorithm>

#include "engine/Time.hpp"
#include "engine/UnexpectedEnum.hpp"
#include "engine/ui/Image.hpp"
#include "game/ui/VSUiManager.hpp"

namespace vs {

namespace {

// Every write keeps the value in range and shows it on its gauge (when the UI has one).
float Gauge(float value, engine::Ref<engine::ui::Image> VSUiManager::*gauge) {
  value = std::clamp(value, 0.0f, 100.0f);
  // The member pointer picks which image to fill, from 0 to 1: a health of 45 shows as 0.45.
  // Without a UI the value is still clamped and returned.
  if (VSUiManager* ui = VSUiManager::Instance())
    if (engine::ui::Image* image = (ui->*gauge).Get()) image->fillAmount = value / 100.0f;
  return value;
}

}  // namespace

ZRBossValue::ZRBossValue() {
  // The setters are called although the fields already hold these values, because only they refill
  // the gauges.
  SetHealsPlayer(100);
  SetHealsBoss(100);
  SetEnergy(0);
}

void ZRBossValue::SetHealsPlayer(float value) {
  healsPlayer = Gauge(value, &VSUiManager::healsPlayerBossBattle);
}
void ZRBossValue::SetHealsBoss(float value) {
  healsBoss = Gauge(value, &VSUiManager::healsBossBossBattle);
}
void ZRBossValue::SetEnergy(float value) { energy = Gauge(value, &VSUiManager::energyBossBattle); }

void ZRBossValue::SetLastTimeDamage(float value) {
  lastTimeDamage = std::clamp(value, 0.0f, MaxLastTimeDamage);
}

void ZRBossValue::Update() {
  const float dt = engine::Time::SmoothDeltaTime();
  SetEnergy(energy - SpeedEnergy * dt);
  SetLastTimeDamage(lastTimeDamage - dt);
}

void ZRBossValue::Damage(DamageFrom from, float damage) {
  switch (from) {
    case DamageFrom::Boss:
      SetHealsBoss(healsBoss - damage);
      return;
    case DamageFrom::Player:
      SetHealsPlayer(healsPlayer - damage);
      return;
  }
  engine::ThrowUnexpectedEnum("DamageFrom", static_cast<int>(from), "from");
}

}  // namespace vs
