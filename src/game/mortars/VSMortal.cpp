#include "game/mortars/VSMortal.hpp"

#include "engine/EnumNames.hpp"
#include "engine/Random.hpp"
#include "engine/Waits.hpp"
#include "engine/anim/Animator.hpp"
#include "game/tanks/VSBullet.hpp"

// The names of the enumerations this file names.
template <>
struct engine::EnumNames<vs::VSMortal::MarkerType> {
  static constexpr std::string_view type = "MarkerType";
  static constexpr engine::EnumName<vs::VSMortal::MarkerType> entries[] = {
      {vs::VSMortal::MarkerType::NoLabel, "NoLabel"},
      {vs::VSMortal::MarkerType::Label, "Label"},
  };
};

namespace vs {

std::string_view ToString(VSMortal::MarkerType type) { return engine::NameOf(type); }

engine::Routine VSMortal::Shooting() {
  engine::Ref<VSMortal> self(this);
  isEnabled = true;
  auto& engine = engine::Engine::Get();
  engine::Ref<engine::SceneObject> shell(engine.Instantiate(
      bulletTemplate, pointSpawnBullet ? &pointSpawnBullet->GetTransform() : &GetTransform()));
  if (animator) animator->SetTrigger("Shot");
  const engine::Vec3 target{engine::Random::Range(minSpawnPositions.x, maxSpawnPositions.x),
                            engine::Random::Range(minSpawnPositions.y, maxSpawnPositions.y),
                            engine::Random::Range(minSpawnPositions.z, maxSpawnPositions.z)};
  if (markerType == MarkerType::Label && markerTemplate)
    if (engine::SceneObject* m =
            engine.Instantiate(markerTemplate, target, engine::Quat::Identity()))
      marker.emplace_back(m);
  co_await engine::wait::Seconds(AimSeconds);
  if (!self) co_return;
  VSBullet* bullet = shell ? shell->GetComponent<VSBullet>() : nullptr;
  if (!bullet) {
    if (shell) engine::Destroy(*shell);
    co_return;
  }
  shell->GetTransform().SetParent(nullptr);
  bullet->Init(target);
  ++shotCount_;
  engine::Ref<VSBullet> flying(bullet);
  while (true) {
    if (flying && flying->IsLife() && flying->GetTransform().Position().y < LostBelowHeight) {
      // Nothing stopped it (no marker, no wall): it is spent.
      flying->SetIsLife(false);
      engine::Destroy(flying->Owner());
    }
    if (!flying || !flying->IsLife() || !isEnabled) {
      const bool atTarget = flying && !flying->IsLife() && flying->animations >= 0.9f;
      // A stopped shot takes its shell with it: nothing is left to fall for ever.
      if (flying && flying->IsLife()) engine::Destroy(flying->Owner());
      if (!self) co_return;
      Stop();
      if (atTarget && landed) landed(target);
      co_return;
    }
    co_await engine::wait::NextFrame();
  }
}

void VSMortal::Stop() {
  isEnabled = false;
  for (auto& m : marker)
    if (m) engine::Destroy(*m);
  // The list is emptied so the next shot starts without references to destroyed markers.
  marker.clear();
}

}  // namespace vs
