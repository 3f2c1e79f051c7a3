#pragma once
// Swings the duel gauge's needle from side to side, and draws it: the needle is a row of dots
// from the hub along its angle (panels draw upright rectangles only).
#include <vector>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/ui/RectTransform.hpp"

namespace content::game {

class NeedleSwing : public engine::Component {
 public:
  float amplitudeDegrees = 100;
  float periodSeconds = 1.6f;
  float length = 230;                             // logical pixels from the hub to the tip
  engine::Ref<engine::ui::RectTransform> needle;  // its rotation is what the gauge reads
  std::vector<engine::Ref<engine::ui::RectTransform>> dots;  // hub first, tip last

  // The needle's angle from upright at that time (degrees, positive to the left).
  float AngleAt(float seconds) const;
  void OnEnable() override;
  void Update() override;

 private:
  void Place(float angle);
  float time_ = 0;
};

}  // namespace content::game
