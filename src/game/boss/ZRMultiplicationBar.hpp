#pragma once
// The line of numbered score objects the beaten boss flies along, 1.0 up by 0.1 each. Hidden
// between battles; each object the boss comes within 2 units of lights up and sets the
// battle's multiplier.
#include <vector>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/Transform.hpp"

namespace vs {

class ZRScoreObject;

class ZRMultiplicationBar : public engine::Component {
 public:
  int distanceScore = 40;  // how many score objects
  engine::TemplateRef scoreObjectTemplate;
  float distanceSpawn = 0.4f;  // spacing along z
  std::vector<engine::Ref<ZRScoreObject>> scoreObjects;

  // Builds the score objects along +z from the bar's position.
  void Init();
  // true shows the bar; false resets every object and hides it.
  void HideObject(bool hide);
  // Lights every object not beyond the target's z + 2.
  void HideScoreObject(const engine::Transform& target);

  void Start() override;
};

}  // namespace vs
