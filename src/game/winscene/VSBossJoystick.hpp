#pragma once
// The duel's gauge: a needle swings over five zones and a tap reads where it points. The zone's
// multiplier multiplies the coins of the level (collected so far, then the running product),
// the product is paid at once, and the duel's champion strikes.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class RectTransform;
}

namespace vs {

class VSWinScene;

class VSBossJoystick : public engine::Component {
 public:
  engine::Ref<engine::ui::RectTransform> cursor;  // the needle; its rotation is read
  engine::Ref<VSWinScene> scene;
  int countMoney = 0;

  // The multiplier of a needle whose rotation has that z (the sine of half its angle).
  static int Multiplier(float z);

  void OnEnable() override;
  void Update() override;
};

}  // namespace vs
