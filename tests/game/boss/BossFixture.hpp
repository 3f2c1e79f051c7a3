#pragma once
// A boss battle on its own stage: the hero at z = 0 and the boss at z = 20, both on the ground
// with an animator each, a jump curve of one time unit (2.5 s), a UI manager with the three
// gauges, and a multiplication bar of "BT.Score" objects (0.4 apart) starting 4 units beyond
// where the boss stands when the blows begin. Taps are pointer presses through the input system.

// The fixture hands its tests the types they drive (the includes it keeps).
#include "engine/Engine.hpp"       // IWYU pragma: keep
#include "engine/SceneObject.hpp"  // IWYU pragma: keep
#include "engine/anim/Animator.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/ui/Image.hpp"  // IWYU pragma: keep
#include "game/boss/ZRBossBattle.hpp"
#include "game/boss/ZRMultiplicationBar.hpp"
#include "game/boss/ZRScoreObject.hpp"  // IWYU pragma: keep
#include "game/ui/VSUiManager.hpp"

namespace boss_test {

inline constexpr const char* kScoreTemplate = "BT.Score";

// Registers "BT.Score": a ZRScoreObject with a text, a tile renderer, two materials and a burst.
void RegisterScoreTemplate();

// Builds the stage into the open scene (after a UI manager, if the test wants one).
struct BossStage {
  vs::ZRBossBattle* battle = nullptr;
  vs::ZRMultiplicationBar* bar = nullptr;
  engine::Animator* hero = nullptr;
  engine::Animator* boss = nullptr;
  engine::Animator* rig = nullptr;

  void Build(float barZ = 18.0f);
};

// Gauges on a UI manager of their own.
struct BossGauges {
  vs::VSUiManager* ui = nullptr;
  void Build();
};

// A press and release of the mouse within the next frame: one tap.
inline void Tap() {
  auto& input = *engine::InputSystem::Current();
  input.InjectMouseButton(engine::MouseButton::Left, true, {360, 640});
  input.InjectMouseButton(engine::MouseButton::Left, false, {360, 640});
}

}  // namespace boss_test
