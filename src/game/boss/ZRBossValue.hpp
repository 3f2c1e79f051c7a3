#pragma once
// The numbers of one boss battle: both healths and the energy (0 to 100, each shown on its UI
// gauge), the tap window and the multiplier the bar reached.
#include <cstdint>

namespace vs {

// As Attack's argument the side that strikes; as Damage's argument the side that loses health.
enum class DamageFrom : std::int32_t { Player = 0, Boss = 1 };

class ZRBossValue {
 public:
  static constexpr float SpeedEnergy = 6.0f;  // energy lost per second
  static constexpr float MaxLastTimeDamage = 0.6f;

  // Full healths and no energy, shown on the gauges.
  ZRBossValue();

  float HealsPlayer() const { return healsPlayer; }
  void SetHealsPlayer(float value);
  float HealsBoss() const { return healsBoss; }
  void SetHealsBoss(float value);
  float Energy() const { return energy; }
  void SetEnergy(float value);
  // While above 0 the next exchange is the player's.
  float LastTimeDamage() const { return lastTimeDamage; }
  void SetLastTimeDamage(float value);  // clamped to 0..0.6

  // One frame of the fight: energy and the tap window run down by the smoothed frame time.
  void Update();
  void AddEnergy(float value) { SetEnergy(energy + value); }
  // A tap: the window grows by 0.3 s.
  void SetLastTimeDamage() { SetLastTimeDamage(lastTimeDamage + 0.3f); }
  // Takes the damage off the named side; throws std::out_of_range for another value.
  void Damage(DamageFrom from, float damage);
  void SetScoreLevel(float value) { ScoreLevel = value; }

  float ScoreLevel = 0;  // the multiplier reached on the bar

 private:
  float healsPlayer = 100;
  float healsBoss = 100;
  float energy = 0;
  float lastTimeDamage = 0;
};

}  // namespace vs
