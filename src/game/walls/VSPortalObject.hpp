#pragma once
// The portal of one lane: shows the lane's colour (one model per colour) and replays its effect
// on each colour change.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class VSPortalObject : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> modelBlue;
  engine::Ref<engine::SceneObject> modelYellow;
  engine::Ref<engine::SceneObject> modelRed;
  engine::Ref<engine::SceneObject> particleEffectSetColor;
  VSColor color = VSColor::Blue;

  VSColor ThisColor() const { return color; }
  // Stores and shows the colour.
  void SetThisColor(VSColor value);
  // Shows the current colour's model and replays the effect.
  void SetColor();
};

}  // namespace vs
