#include "game/walls/VSPortal.hpp"

#include <stdexcept>
#include <string>

#include "engine/Engine.hpp"

namespace vs {

namespace {
std::size_t Lane(int idRoad) {
  // Both colour methods pass through here before indexing their arrays.
  if (idRoad < 0 || idRoad >= kLaneCount)
    throw std::out_of_range("lane " + std::to_string(idRoad) + " out of range (0 to 2)");
  return static_cast<std::size_t>(idRoad);
}
}  // namespace

void VSPortal::Awake() {
  if (!Instance) {
    Instance = this;
    return;
  }
  if (Instance.Get() != this) engine::Destroy(Owner());
}

void VSPortal::OnDestroy() {
  // A destroyed duplicate must not clear the reference to the first holder.
  if (Instance.Get() == this) Instance = nullptr;
}

void VSPortal::SortPortal(int idRoad, VSColor color) {
  const std::size_t lane = Lane(idRoad);
  laneColors_[lane] = color;
  if (auto* portal = objectsPortal[lane].Get()) portal->SetThisColor(color);
}

VSColor VSPortal::GetColor(int idRoad) const {
  const std::size_t lane = Lane(idRoad);
  if (auto* portal = objectsPortal[lane].Get()) return portal->ThisColor();
  return laneColors_[lane];
}

}  // namespace vs
