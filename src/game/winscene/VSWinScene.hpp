#pragma once
// The duel that ends every fifth level: the player's champion grows, both figures jump and run
// at each other, then each strike has to be given within TimeDamage seconds by a tap on the
// swinging needle (VSBossJoystick). Three strikes burst the opponent and the duel is won; a
// strike timer that runs out loses it, and about 4 s later the level is lost.
#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/RunState.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/AnimationCurve.hpp"

namespace engine {
class Animator;
class Material;
namespace ui {
class Text;
}
}  // namespace engine

namespace vs {

class VSWinScene : public engine::Component {
 public:
  static constexpr int StrikesToWin = 3;
  static constexpr float NearDistance = 6;
  // The duel takes the place of the boss battle at the end of every this many levels.
  static constexpr int DuelEvery = 5;

  // The duel of the open game scene; empty without one.
  // The run's (engine/RunState.hpp): each engine starts with none.
  static constexpr engine::RunRef<VSWinScene> Instance{};

  engine::Ref<engine::SceneObject> myEnemy;
  engine::Ref<engine::SceneObject> targetEnemy;
  float speedBoss = 6;
  float speedBossJump = 8;
  float TimeDamage = 5;
  engine::Ref<engine::ui::Text> textTime;
  engine::AnimationCurve posY;
  int countAttack = 0;
  std::shared_ptr<engine::Material> deadMaterial;
  std::shared_ptr<engine::Material> deadMaterialEmemy;
  engine::Ref<engine::Animator> animatorMyEnemy;
  engine::Ref<engine::Animator> animatorTargetEnemy;
  engine::Ref<engine::SceneObject> pointSpawnMyEnemy;
  engine::Ref<engine::SceneObject> pointSpawnTargetEnemy;
  bool isSceneComplete = false;
  bool isStartKatScene = false;
  bool isTickTimer = false;
  float timePosY = 0;
  // Shown exactly while a strike is awaited (the needle's panel); may be empty.
  engine::Ref<engine::SceneObject> strikePanel;
  // The gauge's tap reader: on from the first strike's timer to the end of the duel. It acts
  // only while a strike is awaited (AwaitsStrike).
  engine::Ref<engine::SceneObject> joystick;

  // Whether winning this level (0-based, the manager's level count) ends in the duel.
  static bool IsDuelLevel(int level) { return (level + 1) % DuelEvery == 0; }

  float Timer() const { return timer; }
  // Also shows the value, one decimal ("0.0"); the text changes only when the tenth does.
  void SetTimer(float value);
  bool IsJump() const { return isJump; }
  void SetIsJump(bool value) { isJump = value; }
  bool Distance() const;
  // The duel was lost: the losing routine has begun.
  bool IsLost() const { return isLost_; }
  bool IsRunning() const { return katHandle_.IsRunning() || loseHandle_.IsRunning(); }
  // The strike timer counts and no strike is under way: a tap now is the next strike. One
  // strike at a time, and none once the opponent has taken its last.
  bool AwaitsStrike() const {
    return isTickTimer && !isLost_ && countAttack < StrikesToWin && !strikeHandle_.IsRunning();
  }
  // The gauge's multipliers of the strikes given in this duel (kept after it closes, for the
  // result panel, until the next duel starts).
  std::span<const int> StrikeMultipliers() const {
    return {strikeMultipliers_.data(), static_cast<std::size_t>(strikesGiven_)};
  }

  void StartScene();
  engine::Routine KatScene();
  void CloseScene();
  void AddMassEnemy(float scale);
  // A strike with the gauge's multiplier; ignored unless a strike is awaited.
  void AttackJoystick(int damage);
  // StartScene, then the cut-scene routine.
  void StartDuel();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Strike();
  engine::Routine Losing();
  void ShowStrikePanel(bool on);
  static void SetBoolOn(engine::Animator* animator, std::string_view name, bool value);
  static void Trigger(engine::Animator* animator, std::string_view name);
  static void Burst(engine::SceneObject& figure, const std::shared_ptr<engine::Material>& material);

  float timer = 0;
  int shownTenths_ = -1;
  bool isJump = false;
  bool isLost_ = false;
  engine::RoutineHandle katHandle_;
  engine::RoutineHandle loseHandle_;
  engine::RoutineHandle strikeHandle_;
  std::array<int, StrikesToWin> strikeMultipliers_{};
  int strikesGiven_ = 0;
};

}  // namespace vs
