#pragma once
// A short popup: hides itself 0.4 s (game time) after it is shown.
#include "engine/Component.hpp"
#include "engine/Routine.hpp"

namespace vs {

class UpgradeCanvas : public engine::Component {
 public:
  static constexpr float ShowSeconds = 0.4f;
  void OnEnable() override;

 private:
  engine::Routine HideLater();
};

}  // namespace vs
