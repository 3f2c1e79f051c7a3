#pragma once
// One mortar of the battery. A shot makes a shell at the barrel, plays "Shot", picks a target
// point in its box (marking it when markerType is Label), and half a second later lets the
// shell fly there on its arc; the shot lasts until the shell bursts or the mortar is stopped.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/SceneObject.hpp"

namespace engine {
class Animator;
}

namespace vs {

class VSMortal : public engine::Component {
 public:
  enum class MarkerType : std::int32_t { NoLabel = 0, Label = 1 };
  static constexpr float AimSeconds = 0.5f;
  // A shell that has fallen this far below the ground met nothing: the shot is over.
  static constexpr float LostBelowHeight = -2;

  engine::Ref<engine::SceneObject> pointSpawnBullet;
  engine::TemplateRef bulletTemplate;  // carries a VSBullet
  engine::Ref<engine::Animator> animator;
  engine::TemplateRef markerTemplate;
  MarkerType markerType = MarkerType::NoLabel;
  engine::Vec3 minSpawnPositions;  // world box of the target points
  engine::Vec3 maxSpawnPositions;
  bool isEnabled = true;  // the current shot may go on
  std::vector<engine::Ref<engine::SceneObject>> marker;
  // Told where a shell came down when it burst at its target point (not on a wall on the way).
  std::function<void(engine::Vec3)> landed;

  engine::Routine Shooting();
  // Ends the shot in flight and takes away every marker this mortar set.
  void Stop();

  // Shells launched since the mortar was made.
  int ShotCount() const { return shotCount_; }

 private:
  int shotCount_ = 0;
};

std::string_view ToString(VSMortal::MarkerType type);

}  // namespace vs
