#include "game/winscene/VSBossJoystick.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/TovuLog.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/boss/VSFightTap.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/winscene/VSWinScene.hpp"

namespace vs {

int VSBossJoystick::Multiplier(float z) {
  // Upper bounds are inclusive and tested in rising order. An upright needle (0) gives 5; one
  // turned 30 degrees has z of about 0.26 and gives 1.
  if (z <= 0.1f) return 5;
  if (z <= 0.31f) return 1;
  if (z <= 0.47f) return 3;
  if (z <= 0.65f) return 1;
  return 2;
}

void VSBossJoystick::OnEnable() {
  countMoney = ZRGameManager::HasInstance()
                   ? std::max(ZRGameManager::Instance()->CountCoinsFromLevel(), 0)
                   : 0;
}

void VSBossJoystick::Update() {
  if (!cursor || !VSFightTap::WentDown()) return;
  // One tap per strike: while the champion strikes, the needle's panel is away and a tap
  // neither pays nor strikes again.
  if (!scene || !scene->AwaitsStrike()) return;
  // A card or the pause panel over the duel holds it: the tap that closes one is no strike.
  if (engine::Time::TimeScale() <= 0) return;
  const float z = std::abs(cursor->GetTransform().LocalRotation().z);
  const int multiplier = Multiplier(z);
  // The running product saturates rather than wrapping round.
  const long long product = static_cast<long long>(countMoney) * multiplier;
  countMoney = product > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                         : static_cast<int>(product);
  if (ZRGameManager::HasInstance() && countMoney > 0) {
    ZRGameManager::Instance()->AddCoin(countMoney);
    ZRGameManager::Instance()->SaveDataGame();
  }
  scene->AttackJoystick(multiplier);
  tovu::TovuLog::Log(Owner().Name(), std::to_string(multiplier));
}

}  // namespace vs
