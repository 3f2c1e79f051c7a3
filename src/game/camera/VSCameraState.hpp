#pragma once
// Turns the camera rig smoothly towards the menu pose or the game pose the UI picks. Only the
// rotation changes; the rig keeps its position.
#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"

namespace vs {

class VSCameraState : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> posMenu;  // its rotation is the menu pose
  engine::Ref<engine::SceneObject> posGame;  // its rotation is the game pose
  engine::Ref<engine::SceneObject> current;  // the pose approached; empty: stay put

  // true: approach the menu pose; false: the game pose.
  void SetCurrent(bool isMenu);

  void Update() override;
};

}  // namespace vs
