#pragma once
// A flying coin: rises for two seconds, sized by its curve over the life left, then parks
// itself inactive for reuse.
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/AnimationCurve.hpp"

namespace vs {

class VSMoney : public engine::Component {
 public:
  engine::AnimationCurve sizeMoney;  // scale over the life left
  float LifeTime = 2;
  engine::Ref<engine::SceneObject> target;  // not read
  engine::Vec3 upPos{};                     // not read

  void OnEnable() override;
  void Update() override;
};

}  // namespace vs
