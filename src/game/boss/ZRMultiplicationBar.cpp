#include "game/boss/ZRMultiplicationBar.hpp"

#include "core/TovuLog.hpp"
#include "engine/SceneObject.hpp"
#include "game/boss/ZRScoreObject.hpp"

namespace vs {

void ZRMultiplicationBar::Start() {
  Init();
  HideObject(false);
}

void ZRMultiplicationBar::Init() {
  const engine::Vec3 origin = GetTransform().Position();
  auto& engine = engine::Engine::Get();
  // Summed in single precision, as the values have always been: from the fifteenth on each lies
  // just below its printed decimal.
  float value = 1.0f;
  for (int i = 0; i < distanceScore; ++i) {
    const engine::Vec3 at{origin.x, origin.y, origin.z + static_cast<float>(i) * distanceSpawn};
    engine::SceneObject* o =
        engine.Instantiate(scoreObjectTemplate, at, engine::Quat::Identity(), &GetTransform());
    if (!o) return;  // the unknown template was reported
    auto* score = o->GetComponent<ZRScoreObject>();
    if (!score) score = o->GetComponentInChildren<ZRScoreObject>(true);
    if (!score) {
      tovu::TovuLog::LogError(Owner().Name(), "Score object template '" + scoreObjectTemplate.name +
                                                  "' has no ZRScoreObject");
      engine::Destroy(*o);
      return;
    }
    score->Init(value);
    scoreObjects.emplace_back(score);
    value += 0.1f;
  }
}

void ZRMultiplicationBar::HideObject(bool hide) {
  for (auto& ref : scoreObjects) {
    ZRScoreObject* score = ref.Get();
    if (!score) continue;
    if (!hide) score->ResetScore();
    score->Owner().SetActive(hide);
  }
}

void ZRMultiplicationBar::HideScoreObject(const engine::Transform& target) {
  // Objects up to 2 units ahead count as reached: a boss at z 10 enables those up to z 12. Ones
  // already enabled are skipped, so repeated calls during the flight do not enable them again.
  const float reach = target.Position().z + 2.0f;
  for (auto& ref : scoreObjects) {
    ZRScoreObject* score = ref.Get();
    if (!score || score->isEnabled) continue;
    if (score->GetTransform().Position().z <= reach) score->EnabledScore();
  }
}

}  // namespace vs
