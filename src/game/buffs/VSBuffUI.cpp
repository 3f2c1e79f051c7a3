/*
 * Shows one buff in its cell. The cell shares ownership of the buff, so Update can still read the
 * life after VSMyBuff drops it, and then destroys the cell.
 */
#include "game/buffs/VSBuffUI.hpp"

#include "engine/Engine.hpp"
#include "game/buffs/VSBuff.hpp"

namespace vs {

void VSBuffUI::Init(std::shared_ptr<VSBuff> b) {
  mybuff = std::move(b);
  isInit = true;
  if (!mybuff) return;
  if (iconsBuff) iconsBuff->sprite = mybuff->icons;
  if (timerBuff) timerBuff->sprite = mybuff->icons;
}

void VSBuffUI::Update() {
  if (!isInit || !mybuff) return;
  if (mybuff->lifeTime <= 0) engine::Destroy(Owner());
  if (timerBuff)
    timerBuff->fillAmount = mybuff->maxTime() > 0 ? mybuff->lifeTime / mybuff->maxTime() : 0.0f;
}

}  // namespace vs
