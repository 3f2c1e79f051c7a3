#pragma once
// One row of the upgrade drawer: gauge, "GUN lvl. {0}", "{0}/{1}", cost, and the buy button.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace vs {

class Upgrade;

class UpgradeUI : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> progress;  // filled gauge
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::ui::Text> experienceText;
  engine::Ref<engine::ui::Text> costText;
  engine::Ref<engine::ui::Image> iconsImage;
  engine::Ref<engine::Animator> animator;
  Upgrade* currentUpgrade = nullptr;  // an asset, kept for the run

  void Init(Upgrade& upgrade);
  float GetProgress() const;
  // The buy button.
  void Upgrades();
};

}  // namespace vs
