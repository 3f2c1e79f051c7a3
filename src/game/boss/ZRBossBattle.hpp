#pragma once
// The boss battle that ends a won level: a tap-driven cut-scene. The two fighters jump and run
// towards each other, then trade blows every 2.2 s; taps charge the energy gauge and open a
// short window in which the next blow is the player's. A beaten boss is kicked along the
// multiplication bar, and the farthest score object it reaches is the level's coin multiplier.
// The gameplay manager starts it, polls IsSceneCompleted and reads stateLevelInfo and
// bossValue->ScoreLevel.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/RunState.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/AnimationCurve.hpp"
#include "engine/anim/Animator.hpp"
#include "game/boss/ZRBossValue.hpp"

namespace vs {

class ZRMultiplicationBar;

enum class State : std::int32_t {
  Null = 0,
  Bossfightstarted = 1,     // passes on to BossJump at once
  Bossfightinprogress = 2,  // blows are traded
  BossJump = 3,
  Bossesmovingtowards = 4,
  Bossfightfinished = 5,  // no action
  BossDead = 6,           // one side is out of health: the finish plays
  BossFly = 7,            // the beaten boss flies along the multiplication bar
};

enum class StateLevelInfo : std::int32_t { Win = 0, Lose = 1, Null = 2 };

// Throws std::out_of_range for a value outside the enumeration.
std::string_view StateName(State state);
std::string_view StateLevelInfoName(StateLevelInfo info);

// One fighter: its object and its animator.
struct PlayerLink {
  engine::Ref<engine::SceneObject> objects;
  engine::Ref<engine::Animator> animator;
};

class ZRBossBattle : public engine::Component {
 public:
  // The battle of the open game scene; empty without one.
  // The run's (engine/RunState.hpp): each engine starts with none.
  static constexpr engine::RunRef<ZRBossBattle> Instance{};

  // [0] the player's fighter, [1] the boss's.
  std::array<PlayerLink, 2> players;
  engine::Ref<engine::SceneObject> boss;    // moved during the approach
  engine::Ref<engine::SceneObject> player;  // moved during the approach, grows with AddMassPlayer
  float speed = 3;                          // approach, units per second
  engine::AnimationCurve heightJump;        // height over jump time; the last key ends the jump
  float speedJump = 0.4f;                   // jump time per second
  engine::Ref<engine::Animator> cameraAnimator;
  engine::Ref<ZRMultiplicationBar> multiplicationBar;
  float animationTime = 0;
  engine::Vec3 startPosPlayer;
  engine::Vec3 startPosBoss;
  StateLevelInfo stateLevelInfo = StateLevelInfo::Null;
  // The numbers of the current battle; empty until the first one starts.
  std::unique_ptr<ZRBossValue> bossValue;
  bool isAnimationAttack = false;
  bool isPlayAnimationBossKill = false;
  float flyTime = 0;
  engine::Vec3 startPosFly;
  engine::Vec3 endPosFly;

  void StartCutScene();
  void ResetScene();
  vs::State State() const { return state; }
  // Runs the new state's entry actions; asking for the current state is refused with an error.
  void SetState(vs::State value);
  bool IsSceneCompleted() const { return isSceneCompleted; }
  // Grows the player's figure by size on every axis (each destroyed wall adds its share).
  void AddMassPlayer(float size);

  // The exchange of blows (about 2.2 s); the finishing sequence.
  engine::Routine Attack(DamageFrom from);
  engine::Routine KillBoss();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The layout as the scene was built, taken once (on the first frame, or earlier when the
  // manager resets the scene before this component's first frame).
  void TakeStartPositions();
  static bool PointerWentDown();
  void StepJump(float dt);
  void StepMovingTowards(float dt);
  void StepFight(float dt);
  void StepDead();
  void StepFly(float dt);
  engine::Animator* FighterAnimator(int index) const;
  void SetFighterBool(int index, std::string_view name, bool value) const;
  void SetFighterTrigger(int index, std::string_view name) const;

  vs::State state = vs::State::Null;
  bool isSceneCompleted = false;
  bool startTaken_ = false;
};

}  // namespace vs
