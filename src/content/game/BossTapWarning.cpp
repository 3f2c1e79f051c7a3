#include "content/game/BossTapWarning.hpp"

#include "game/boss/ZRBossBattle.hpp"
#include "game/boss/ZRBossValue.hpp"

namespace content::game {

bool BossTapWarning::Due() {
  const vs::ZRBossBattle* battle = vs::ZRBossBattle::Instance.Get();
  if (!battle || battle->State() != vs::State::Bossfightinprogress || !battle->bossValue)
    return false;
  return battle->bossValue->LastTimeDamage() <= 0;
}

void BossTapWarning::Update() {
  const bool due = Due();
  if (warning && warning->ActiveSelf() != due) warning->SetActive(due);
}

}  // namespace content::game
