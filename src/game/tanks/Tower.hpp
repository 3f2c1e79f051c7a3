#pragma once
// A coloured tower (the gun). It rides on a tank and moves to another when the player swipes,
// jumping along its height curve when the other tank is far; its tank cannot fire meanwhile.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/AnimationCurve.hpp"
#include "engine/render/Renderer.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace vs {

class Tanks;

class Tower : public engine::Component {
 public:
  // A move over more than this is a jump along heightY.
  static constexpr float JumpDistance = 5;

  VSColor color = VSColor::Blue;
  engine::AnimationCurve heightY;                  // extra height over time while jumping
  engine::Ref<engine::SceneObject> particleState;  // "ready" effect
  engine::Ref<engine::SceneObject> pointShot;      // muzzle
  engine::Ref<engine::Renderer> renderer;          // carries the tower's colour material
  engine::Ref<Tanks> target;                       // the tank moved to or stood on
  engine::Ref<engine::Renderer> gunRenderer;       // takes the tower's material on each move

  bool IsFlip() const { return isFlip; }
  // While playing, the ready effect shows exactly when the tower stands still.
  void SetIsFlip(bool value);
  bool IsFlipY() const { return isFlipY; }
  float TimeYCurve() const { return timeYCurve; }

  // Sends the tower to a tank (outside play it snaps there at once).
  void Move(Tanks& tank);

  void Update() override;

 private:
  bool isFlip = false;
  float timeYCurve = 0;
  bool isFlipY = false;
};

}  // namespace vs
