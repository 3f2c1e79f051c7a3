#include "game/boss/ZRBossBattle.hpp"

#include <algorithm>
#include <string>

#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/EnumNames.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/UnexpectedEnum.hpp"
#include "engine/Waits.hpp"
#include "engine/input/InputSystem.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/boss/VSFightTap.hpp"
#include "game/boss/ZRMultiplicationBar.hpp"
#include "game/gameplay/VSDeveloperKeys.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/tanks/MathParabola.hpp"
#include "game/ui/GameplayStatus.hpp"
#include "game/ui/VSUiManager.hpp"
#include "game/winscene/VSWinScene.hpp"

// The names of the enumerations this file names.
template <>
struct engine::EnumNames<vs::State> {
  static constexpr std::string_view type = "State";
  static constexpr engine::EnumName<vs::State> entries[] = {
      {vs::State::Null, "Null"},
      {vs::State::Bossfightstarted, "Bossfightstarted"},
      {vs::State::Bossfightinprogress, "Bossfightinprogress"},
      {vs::State::BossJump, "BossJump"},
      {vs::State::Bossesmovingtowards, "Bossesmovingtowards"},
      {vs::State::Bossfightfinished, "Bossfightfinished"},
      {vs::State::BossDead, "BossDead"},
      {vs::State::BossFly, "BossFly"},
  };
};

template <>
struct engine::EnumNames<vs::StateLevelInfo> {
  static constexpr std::string_view type = "StateLevelInfo";
  static constexpr engine::EnumName<vs::StateLevelInfo> entries[] = {
      {vs::StateLevelInfo::Win, "Win"},
      {vs::StateLevelInfo::Lose, "Lose"},
      {vs::StateLevelInfo::Null, "Null"},
  };
};

namespace vs {

namespace {

constexpr float kFightDistance = 5.5f;  // closer than this, the blows begin
constexpr float kTapEnergy = 9.0f;      // energy of one tap
// Healths start at 100 and stop at 0, so the boss goes 100, 45, 0 and the player 100, 65, 30, 0.
constexpr float kPlayerBlow = 55.0f;    // the boss falls to the second
constexpr float kBossBlow = 35.0f;      // the player falls to the third
constexpr float kFlyHeight = 3.0f;      // top of the boss's arc
constexpr float kFlySpeed = 0.25f;      // a flight lasts 4 s
constexpr float kFlyCameraHeight = 17.0f;
constexpr float kFlyCameraBehind = 8.0f;
constexpr float kFlyCameraPitch = 70.0f;
constexpr float kFlyArrival = 0.2f;

// The result indexes players. Attack takes 1 minus it as the opponent, so the two values must stay
// 0 and 1.
int FighterIndex(DamageFrom from) {
  switch (from) {
    case DamageFrom::Player:
      return 0;
    case DamageFrom::Boss:
      return 1;
  }
  engine::ThrowUnexpectedEnum("DamageFrom", static_cast<int>(from), "from");
}

}  // namespace

std::string_view StateName(State state) { return engine::NameOf(state); }

std::string_view StateLevelInfoName(StateLevelInfo info) { return engine::NameOf(info); }

// ---- lifecycle ------------------------------------------------------------------------------

void ZRBossBattle::Awake() {
  if (Instance && Instance.Get() != this) {
    engine::Destroy(Owner());
    return;
  }
  Instance = this;
}

void ZRBossBattle::Start() { TakeStartPositions(); }

void ZRBossBattle::OnDestroy() {
  // The comparison matters when a duplicate is destroyed: it must not clear the reference to the
  // battle that stays.
  if (Instance.Get() == this) Instance = nullptr;
}

void ZRBossBattle::TakeStartPositions() {
  // The first call wins. StartCutScene and ResetScene call this before they move anything, so the
  // saved places are those of the untouched layout even when Start has not run yet.
  if (startTaken_) return;
  startTaken_ = true;
  if (player) startPosPlayer = player->GetTransform().Position();
  if (boss) startPosBoss = boss->GetTransform().Position();
}

// ---- the battle's operations ----------------------------------------------------------------

void ZRBossBattle::StartCutScene() {
  TakeStartPositions();
  isSceneCompleted = false;
  if (player) player->GetTransform().SetPosition(startPosPlayer);
  if (boss) boss->GetTransform().SetPosition(startPosBoss);
  // A fresh object puts both healths back to 100 and the energy to 0 on the gauges, and clears the
  // tap window and ScoreLevel.
  bossValue = std::make_unique<ZRBossValue>();
  // Bossfightstarted hands over to BossJump within this call and so is not left as the current
  // state; a restart in the middle of a battle is therefore not refused as a repeat.
  SetState(State::Bossfightstarted);
}

void ZRBossBattle::ResetScene() {
  // Restores the figures, animators, bar and camera, but leaves state, bossValue and
  // isSceneCompleted as they are.
  TakeStartPositions();
  if (cameraAnimator) cameraAnimator->SetBool("BossBattle", false);
  if (player) player->GetTransform().SetPosition(startPosPlayer);
  if (boss) boss->GetTransform().SetPosition(startPosBoss);
  for (int i = 0; i < 2; ++i) {
    SetFighterBool(i, "Win", false);
    SetFighterBool(i, "Dead", false);
  }
  SetFighterBool(1, "Fly", false);
  // False hides the score objects and resets them; true shows them.
  if (multiplicationBar) multiplicationBar->HideObject(false);
  // Undoes both the growth from AddMassPlayer and the easing towards 3 in StepJump.
  if (player) player->GetTransform().SetLocalScale(engine::Vec3::One());
  // Its motion takes the rig home again.
  if (cameraAnimator) cameraAnimator->SetEnabled(true);
}

void ZRBossBattle::AddMassPlayer(float size) {
  if (!player) return;
  engine::Transform& t = player->GetTransform();
  // Calls add up: from scale 1, two calls with 0.1 give 1.2 on each axis. The jump later eases the
  // figure to 3 whatever it has grown to.
  t.SetLocalScale(t.LocalScale() + engine::Vec3{size, size, size});
}

void ZRBossBattle::SetState(vs::State value) {
  const std::string tag = Owner().Name();
  const std::string name(StateName(value));  // an unknown value throws before anything changes
  if (value == state) {
    tovu::TovuLog::LogError(tag, "Невозможно устновить такое же состояние " + name);
    return;
  }
  // Stored before the entry actions because Bossfightstarted calls SetState again from inside the
  // switch; storing it afterwards would overwrite BossJump.
  state = value;
  tovu::TovuLog::Log(tag, "Set state " + name);

  switch (value) {
    case State::Null:
      isSceneCompleted = false;
      break;
    case State::Bossfightstarted:
      isSceneCompleted = false;
      // StepJump adds to this time and ends the jump at the curve's last key, so time left from an
      // earlier battle would cut the new jump short.
      animationTime = 0;
      SetState(State::BossJump);
      break;
    case State::Bossfightinprogress:
      if (VSUiManager* ui = VSUiManager::Instance()) ui->SetGameState(GameplayStatus::BossAttack);
      SetFighterBool(0, "Run", false);
      SetFighterBool(1, "Run", false);
      break;
    case State::BossJump:
      SetFighterTrigger(0, "Jump");
      SetFighterTrigger(1, "Jump");
      break;
    case State::Bossesmovingtowards:
      SetFighterBool(0, "Run", true);
      SetFighterBool(1, "Run", true);
      if (cameraAnimator) cameraAnimator->SetBool("BossBattle", true);
      break;
    case State::BossFly: {
      if (cameraAnimator) {
        engine::Transform& rig = cameraAnimator->GetTransform();
        // The camera sits on the rig itself for the flight; the rig is moved from here on.
        if (rig.ChildCount() > 0) {
          engine::Transform* camera = rig.GetChild(0);
          camera->SetLocalPosition(engine::Vec3::Zero());
          camera->SetLocalRotation(engine::Quat::Identity());
        }
        const engine::Vec3 p = rig.Position();
        rig.SetPosition({p.x, kFlyCameraHeight, p.z});
      }
      if (VSUiManager* ui = VSUiManager::Instance()) ui->CloseAllPanel();
      if (multiplicationBar) multiplicationBar->HideObject(true);
      // The flight moves the object in players[1], while the approach moved `boss`; start and end
      // are both taken from the former.
      const engine::SceneObject* fighter = players[1].objects.Get();
      startPosFly = fighter ? fighter->GetTransform().Position() : engine::Vec3::Zero();
      // The energy left is the length of the flight in units along z: 54 energy lands the boss 54
      // units further on. It drains only in StepFight, so it stands still once BossDead is
      // entered.
      endPosFly = startPosFly + engine::Vec3{0, 0, bossValue ? bossValue->Energy() : 0.0f};
      // The animator would otherwise go on driving the rig that StepFly now moves. ResetScene
      // enables it again.
      if (cameraAnimator) cameraAnimator->SetEnabled(false);
      break;
    }
    case State::Bossfightfinished:
    case State::BossDead:
      break;
  }
}

// ---- every frame ----------------------------------------------------------------------------

bool ZRBossBattle::PointerWentDown() {
  // The primary pointer, the one the tanks follow too, and the keys and pad buttons beside it.
  return VSFightTap::WentDown();
}

void ZRBossBattle::Update() {
  // Developer shortcuts, in debug builds and with --dev: during a level, S wins it into the
  // boss battle at once, D into the duel. Elsewhere (the lobby, a result panel) they do nothing:
  // nothing there would wait for the fight to end.
  if (auto* input = engine::InputSystem::Current();
      input && VSDeveloperKeys::Enabled() && ZRGameManager::CurrentState() == GameplayState::Game) {
    if (input->GetKeyDown(engine::Key::S)) ZRGameManager::Instance()->FinishLevelNow(false);
    if (input->GetKeyDown(engine::Key::D) && VSWinScene::Instance)
      ZRGameManager::Instance()->FinishLevelNow(true);
  }
  const float dt = engine::Time::SmoothDeltaTime();
  switch (state) {
    case State::BossJump:
      StepJump(dt);
      break;
    case State::Bossesmovingtowards:
      StepMovingTowards(dt);
      break;
    case State::Bossfightinprogress:
      StepFight(dt);
      break;
    case State::BossDead:
      StepDead();
      break;
    case State::BossFly:
      StepFly(dt);
      break;
    default:
      break;
  }
}

void ZRBossBattle::StepJump(float dt) {
  // With speedJump 0.4, a curve whose last key is at 1 makes a jump of 2.5 s.
  animationTime += dt * speedJump;
  const float height = heightJump.Evaluate(animationTime);
  const float step = speed * dt;
  if (boss && player) {
    engine::Transform& b = boss->GetTransform();
    engine::Transform& p = player->GetTransform();
    engine::Vec3 bossAt = engine::Vec3::MoveTowards(b.Position(), p.Position(), step);
    // The curve alone decides the height; MoveTowards contributes the ground movement, and its y
    // is thrown away.
    bossAt.y = height;
    b.SetPosition(bossAt);
    engine::Vec3 playerAt = engine::Vec3::MoveTowards(p.Position(), bossAt, step);
    playerAt.y = height;
    p.SetPosition(playerAt);
    // The share is capped at 1 so that a long frame cannot overshoot scale 3. A frame of 0.02 s
    // covers a fifth of the gap: 1 becomes 1.4.
    const float t = std::min(1.0f, dt * 10.0f);
    const engine::Vec3 s = p.LocalScale();
    p.SetLocalScale(s + (engine::Vec3{3, 3, 3} - s) * t);
  }
  if (animationTime >= heightJump.LastKeyTime()) SetState(State::Bossesmovingtowards);
}

void ZRBossBattle::StepMovingTowards(float dt) {
  if (!boss || !player) return;
  engine::Transform& b = boss->GetTransform();
  engine::Transform& p = player->GetTransform();
  const float step = speed * dt;
  // Both move, so at speed 3 the gap closes by about 6 units per second. The player heads for the
  // place the boss has just reached.
  b.SetPosition(engine::Vec3::MoveTowards(b.Position(), p.Position(), step));
  p.SetPosition(engine::Vec3::MoveTowards(p.Position(), b.Position(), step));
  if (engine::Vec3::Distance(b.Position(), p.Position()) < kFightDistance)
    SetState(State::Bossfightinprogress);
}

void ZRBossBattle::StepFight(float) {
  // Empty when this state is entered without StartCutScene, which is what creates the numbers.
  if (!bossValue) {
    tovu::TovuLog::LogError(Owner().Name(), "Не удалось инициализировать данные игроков!");
    return;
  }
  bossValue->Update();
  // Read before the decision: a tap in the frame an exchange may start already counts.
  if (PointerWentDown()) {
    bossValue->AddEnergy(kTapEnergy);
    bossValue->SetLastTimeDamage();
  }
  // The striker is fixed when an exchange starts. A tap opens the window for 0.3 s and two quick
  // ones for the full 0.6 s, so taps early in a 2.2 s exchange have run out by the next choice,
  // though their energy still counts.
  if (!isAnimationAttack)
    StartRoutine(Attack(bossValue->LastTimeDamage() > 0 ? DamageFrom::Player : DamageFrom::Boss));
}

void ZRBossBattle::StepDead() {
  if (isPlayAnimationBossKill || !bossValue) return;
  if (bossValue->HealsPlayer() <= 0) {
    // Must be set before the routine starts, since KillBoss reads it in its first step to choose
    // the ending.
    stateLevelInfo = StateLevelInfo::Lose;
    StartRoutine(KillBoss());
  }
  if (bossValue->HealsBoss() <= 0) {
    stateLevelInfo = StateLevelInfo::Win;
    StartRoutine(KillBoss());
  }
}

void ZRBossBattle::StepFly(float dt) {
  // Landed: the boss stays where it came down until the manager ends the battle.
  if (isSceneCompleted) return;
  engine::SceneObject* fighter = players[1].objects.Get();
  if (!fighter) return;
  SetFighterBool(1, "Fly", true);
  engine::Transform& f = fighter->GetTransform();
  f.SetPosition(MathParabola::Parabola(startPosFly, endPosFly, kFlyHeight, flyTime));
  // At 0.25 per second the flight's time goes from 0 to 1 in 4 s.
  flyTime += dt * kFlySpeed;
  if (multiplicationBar) multiplicationBar->HideScoreObject(f);
  if (cameraAnimator) {
    engine::Transform& rig = cameraAnimator->GetTransform();
    const float t = std::min(1.0f, dt * 10.0f);
    const engine::Vec3 at = rig.Position();
    const float z = f.Position().z - kFlyCameraBehind;
    // x eases to the middle of the track, y keeps the height set on entering BossFly, and z trails
    // the boss by 8 units.
    rig.SetPosition({at.x + (0 - at.x) * t, at.y, at.z + (z - at.z) * t});
    rig.SetRotation(engine::Quat::Euler(kFlyCameraPitch, 0, 0));
  }
  if (engine::Vec3::Distance(f.Position(), endPosFly) < kFlyArrival) {
    // Cleared here because StartCutScene does not do it; the next flight has to begin at 0.
    flyTime = 0;
    isPlayAnimationBossKill = false;
    isSceneCompleted = true;
  }
}

// ---- routines -------------------------------------------------------------------------------

engine::Routine ZRBossBattle::Attack(DamageFrom from) {
  const int striker = FighterIndex(from);
  // Raised before the first wait, so StepFight starts no further exchange until this one is over.
  isAnimationAttack = true;
  SetFighterTrigger(striker, "Attack");
  co_await engine::wait::Seconds(1.2);

  if (VSSoundManager* sound = VSSoundManager::Instance())
    sound->PlayRandomOneShot(sound->hitEffectSound);
  SetFighterTrigger(1 - striker, "Hit");
  // Read from the member again after the wait, because StartCutScene may have replaced the object
  // meanwhile.
  if (bossValue) {
    if (from == DamageFrom::Player)
      bossValue->Damage(DamageFrom::Boss, kPlayerBlow);
    else
      bossValue->Damage(DamageFrom::Player, kBossBlow);
  }
  co_await engine::wait::Seconds(1);

  // Comparing with exactly 0 works because the health setters clamp there: 45 - 55 is stored as 0,
  // not -10.
  if (bossValue && (bossValue->HealsBoss() == 0 || bossValue->HealsPlayer() == 0))
    SetState(State::BossDead);
  isAnimationAttack = false;
}

engine::Routine ZRBossBattle::KillBoss() {
  const StateLevelInfo info = stateLevelInfo;
  isPlayAnimationBossKill = true;
  auto kick = [] {
    if (VSSoundManager* sound = VSSoundManager::Instance()) sound->PlayFirst(sound->kickSound);
  };
  switch (info) {
    case StateLevelInfo::Null:
      co_return;
    case StateLevelInfo::Win:
      SetFighterTrigger(0, "Kick");
      co_await engine::wait::Seconds(0.3);
      kick();
      co_await engine::wait::Seconds(0.5);
      // Comes 0.8 s into the kick and fixes the flight's start and end at that moment.
      SetState(State::BossFly);
      SetFighterBool(1, "Dead", true);
      co_await engine::wait::Seconds(0.1);
      SetFighterBool(0, "Win", true);
      co_return;  // the flight completes the scene
    case StateLevelInfo::Lose:
      SetFighterTrigger(1, "Kick");
      co_await engine::wait::Seconds(0.3);
      kick();
      co_await engine::wait::Seconds(0.5);
      SetFighterBool(0, "Dead", true);
      co_await engine::wait::Seconds(0.1);
      SetFighterBool(1, "Win", true);
      state = State::Null;  // quietly: no entry action, no log line
      // The state has already left BossDead, so clearing this cannot make StepDead start the
      // finish again, although the player's health is still 0.
      isPlayAnimationBossKill = false;
      isSceneCompleted = true;
      co_return;
  }
  engine::ThrowUnexpectedEnum("StateLevelInfo", static_cast<int>(info));
}

// ---- fighters -------------------------------------------------------------------------------

engine::Animator* ZRBossBattle::FighterAnimator(int index) const {
  // The index must be 0 or 1; it is not checked. A fighter without an animator gives null, which
  // the two setters skip, so the battle runs on without its animations.
  return players[static_cast<std::size_t>(index)].animator.Get();
}

void ZRBossBattle::SetFighterBool(int index, std::string_view name, bool value) const {
  if (engine::Animator* a = FighterAnimator(index)) a->SetBool(name, value);
}

void ZRBossBattle::SetFighterTrigger(int index, std::string_view name) const {
  if (engine::Animator* a = FighterAnimator(index)) a->SetTrigger(name);
}

}  // namespace vs
