/*
 * Fills in one tile of the multiplier line and switches its look; lighting it hands the value kept
 * by Init to the battle's bossValue, so Init has to run before EnabledScore.
 */
#include "game/boss/ZRScoreObject.hpp"

#include <cstdio>

#include "game/boss/ZRBossBattle.hpp"

namespace vs {

void ZRScoreObject::Init(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
  if (text) text->text = buffer;
  // The label is rounded to one decimal, but the multiplier uses the unrounded float.
  currentValue = value;
}

void ZRScoreObject::EnabledScore() {
  if (meshRenderer && selectMaterial) meshRenderer->SetSharedMaterial(selectMaterial);
  if (particleObject) particleObject->SetActive(true);
  if (ZRBossBattle::Instance && ZRBossBattle::Instance->bossValue)
    ZRBossBattle::Instance->bossValue->SetScoreLevel(currentValue);
}

void ZRScoreObject::ResetScore() {
  if (meshRenderer && defaultMaterial) meshRenderer->SetSharedMaterial(defaultMaterial);
  if (particleObject) particleObject->SetActive(false);
}

}  // namespace vs
