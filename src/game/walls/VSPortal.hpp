#pragma once
// The three lane portals: where level objects spawn (position and rotation per lane) and which
// colour each lane shows. One per scene: a second one destroys its own object.
#include <array>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/RunState.hpp"
#include "engine/SceneObject.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/walls/VSPortalObject.hpp"

namespace vs {

class VSPortal : public engine::Component {
 public:
  // The run's (engine/RunState.hpp): each engine starts with none.
  static constexpr engine::RunRef<VSPortal> Instance{};

  std::array<engine::Ref<engine::SceneObject>, kLaneCount>
      portals;  // spawn placement of lanes 0 to 2
  std::array<engine::Ref<VSPortalObject>, kLaneCount> objectsPortal;

  // That lane's portal takes the colour and shows it (std::out_of_range for a lane outside 0..2).
  void SortPortal(int idRoad, VSColor color);
  VSColor GetColor(int idRoad) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  // The lanes' colours also live here, so a lane without its portal object still has one.
  std::array<VSColor, kLaneCount> laneColors_{VSColor::Blue, VSColor::Yellow, VSColor::Red};
};

}  // namespace vs
