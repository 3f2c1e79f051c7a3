#include "game/winscene/VSWinScene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/Waits.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/ui/Text.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/tanks/Explosion.hpp"
#include "game/ui/VSUiManager.hpp"

namespace vs {

namespace {

void CloseAllPanelsForDuel() {
  if (auto* ui = VSUiManager::Instance()) ui->CloseAllPanel();
}

}  // namespace

void VSWinScene::Awake() {
  if (!Instance) Instance = this;
  ShowStrikePanel(false);
  if (joystick) joystick->SetActive(false);
}

void VSWinScene::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

void VSWinScene::SetTimer(float value) {
  timer = value;
  // Tenths, rounded as the text shows them; a new text only when they change.
  const int tenths = static_cast<int>(std::lround(std::max(value, 0.0f) * 10.0f));
  // With no text attached shownTenths_ stays unchanged, so a text attached later is still filled
  // in.
  if (tenths == shownTenths_ || !textTime) return;
  shownTenths_ = tenths;
  char buffer[16];
  // A value of 2.96 rounds to 30 tenths and shows as 3.0; negative values show as 0.0, though
  // timer itself keeps them.
  std::snprintf(buffer, sizeof buffer, "%d.%d", tenths / 10, tenths % 10);
  textTime->text.assign(buffer);
}

bool VSWinScene::Distance() const {
  // With a figure missing the pair never counts as near, so KatScene stays in its running phase.
  if (!myEnemy || !targetEnemy) return false;
  return engine::Vec3::Distance(myEnemy->GetTransform().Position(),
                                targetEnemy->GetTransform().Position()) < NearDistance;
}

void VSWinScene::SetBoolOn(engine::Animator* animator, std::string_view name, bool value) {
  if (animator) animator->SetBool(name, value);
}

void VSWinScene::Trigger(engine::Animator* animator, std::string_view name) {
  if (animator) animator->SetTrigger(name);
}

void VSWinScene::Burst(engine::SceneObject& figure,
                       const std::shared_ptr<engine::Material>& material) {
  // The explosion is a component of the figure, so it is started before the figure is switched
  // off.
  if (auto* explosion = figure.GetComponent<Explosion>()) explosion->explode(material);
  figure.SetActive(false);
}

void VSWinScene::ShowStrikePanel(bool on) {
  // Update calls this every frame; the comparison limits SetActive to real changes.
  if (strikePanel && strikePanel->ActiveSelf() != on) strikePanel->SetActive(on);
}

void VSWinScene::StartScene() {
  if (myEnemy && pointSpawnMyEnemy)
    myEnemy->GetTransform().SetPositionAndRotation(pointSpawnMyEnemy->GetTransform().Position(),
                                                   pointSpawnMyEnemy->GetTransform().Rotation());
  if (targetEnemy && pointSpawnTargetEnemy)
    targetEnemy->GetTransform().SetPositionAndRotation(
        pointSpawnTargetEnemy->GetTransform().Position(),
        pointSpawnTargetEnemy->GetTransform().Rotation());
  countAttack = 0;
  timePosY = 0;
  isLost_ = false;
  strikesGiven_ = 0;
  if (myEnemy) myEnemy->SetActive(true);
  if (targetEnemy) targetEnemy->SetActive(true);
}

void VSWinScene::StartDuel() {
  // Routines left from an earlier duel share these flags and figures, so they are stopped before
  // anything is reset.
  katHandle_.Stop();
  loseHandle_.Stop();
  isTickTimer = false;
  isStartKatScene = false;
  isJump = false;
  StartScene();
  katHandle_ = StartRoutine(KatScene());
}

engine::Routine VSWinScene::KatScene() {
  // The scene may be destroyed during any wait, so this is checked after each one before members
  // are used.
  engine::Ref<VSWinScene> self(this);
  isSceneComplete = false;
  engine::Log::Info(Owner().Name() + " Started!");
  // Growth: up to 3 on every axis in at most 100 small steps.
  float growth = 0;
  // From scale 1 this takes about 67 steps of 0.03. The growth counter only bounds the loop for a
  // figure that starts very small.
  while (myEnemy && myEnemy->GetTransform().LocalScale().x < 3 && growth < 1) {
    const float x = myEnemy->GetTransform().LocalScale().x + 0.03f;
    myEnemy->GetTransform().SetLocalScale({x, x, x});
    growth += 0.01f;
    co_await engine::wait::Seconds(0.01);
    if (!self) co_return;
  }
  Trigger(animatorMyEnemy.Get(), "Jump");
  Trigger(animatorTargetEnemy.Get(), "Jump");
  co_await engine::wait::Seconds(1);
  if (!self) co_return;
  SetIsJump(true);
  // Update ends the jump once the curve is back near the ground.
  while (IsJump()) {
    co_await engine::wait::Seconds(0.1);
    if (!self) co_return;
  }
  isStartKatScene = true;
  SetBoolOn(animatorMyEnemy.Get(), "Run", true);
  SetBoolOn(animatorTargetEnemy.Get(), "Run", true);
  while (true) {
    co_await engine::wait::Seconds(0.1);
    if (!self) co_return;
    if (Distance()) break;
  }
  isStartKatScene = false;
  SetBoolOn(animatorMyEnemy.Get(), "Run", false);
  SetBoolOn(animatorTargetEnemy.Get(), "Run", false);
  co_await engine::wait::Seconds(0.1);
  if (!self) co_return;
  // The countdown is filled before it is switched on; otherwise Update could see an old value of
  // zero and start Losing at once.
  SetTimer(TimeDamage);
  isTickTimer = true;
  if (joystick) joystick->SetActive(true);
  // Only strikes end this wait. On a loss, Losing stops the whole routine instead.
  while (countAttack < StrikesToWin) {
    co_await engine::wait::Seconds(0.1);
    if (!self) co_return;
  }
  CloseAllPanelsForDuel();
  if (joystick) joystick->SetActive(false);
  co_await engine::wait::Seconds(3);
  if (!self) co_return;
  if (targetEnemy) Burst(*targetEnemy, deadMaterial);
  co_await engine::wait::Seconds(0.5);
  if (!self) co_return;
  SetBoolOn(animatorMyEnemy.Get(), "Win", true);
  co_await engine::wait::Seconds(3);
  if (!self) co_return;
  isSceneComplete = true;
}

void VSWinScene::CloseScene() {
  katHandle_.Stop();
  strikeHandle_.Stop();
  // The next level starts clean: a duel lost earlier is not this level's reason.
  isLost_ = false;
  isStartKatScene = false;
  isJump = false;
  isTickTimer = false;
  ShowStrikePanel(false);
  if (joystick) joystick->SetActive(false);
  for (engine::Animator* a : {animatorMyEnemy.Get(), animatorTargetEnemy.Get()}) {
    SetBoolOn(a, "Win", false);
    SetBoolOn(a, "Dead", false);
  }
  if (myEnemy) {
    myEnemy->GetTransform().SetLocalScale({1, 1, 1});
    myEnemy->SetActive(false);
  }
  if (targetEnemy) targetEnemy->SetActive(false);
}

void VSWinScene::AddMassEnemy(float scale) {
  if (!myEnemy) return;
  engine::Transform& t = myEnemy->GetTransform();
  const engine::Vec3 s = t.LocalScale() + engine::Vec3{scale, scale, scale};
  // All axes follow x, held between 0 and 2: 1.95 plus 0.1 gives 2. This stays below the 3 that
  // the growth in KatScene aims for.
  const float x = std::clamp(s.x, 0.0f, 2.0f);
  t.SetLocalScale({x, x, x});
}

void VSWinScene::AttackJoystick(int damage) {
  // A tap while a strike is under way, or after the last one, starts nothing beside it.
  if (!AwaitsStrike()) return;
  strikeMultipliers_[static_cast<std::size_t>(strikesGiven_)] = damage;
  ++strikesGiven_;
  SetTimer(TimeDamage);
  isTickTimer = false;
  strikeHandle_ = StartRoutine(Strike());
}

engine::Routine VSWinScene::Strike() {
  engine::Ref<VSWinScene> self(this);
  CloseAllPanelsForDuel();
  if (countAttack > 1) {
    Trigger(animatorMyEnemy.Get(), "Kick");
    co_await engine::wait::Seconds(1.2);
    if (!self) co_return;
    SetBoolOn(animatorTargetEnemy.Get(), "Dead", true);
    ++countAttack;
    co_return;
  }
  Trigger(animatorMyEnemy.Get(), "Attack");
  co_await engine::wait::Seconds(1);
  if (!self) co_return;
  Trigger(animatorTargetEnemy.Get(), "Hit");
  ++countAttack;
  co_await engine::wait::Seconds(0.5);
  if (!self) co_return;
  if (countAttack < StrikesToWin && !isLost_) isTickTimer = true;
}

engine::Routine VSWinScene::Losing() {
  engine::Ref<VSWinScene> self(this);
  isLost_ = true;
  CloseAllPanelsForDuel();
  if (joystick) joystick->SetActive(false);
  // Stopped so that KatScene cannot carry on towards a win during the losing sequence.
  katHandle_.Stop();
  Trigger(animatorTargetEnemy.Get(), "Kick");
  co_await engine::wait::Seconds(1);
  if (!self) co_return;
  SetBoolOn(animatorMyEnemy.Get(), "Dead", true);
  co_await engine::wait::Seconds(1);
  if (!self) co_return;
  SetBoolOn(animatorTargetEnemy.Get(), "Win", true);
  if (myEnemy) Burst(*myEnemy, deadMaterialEmemy);
  co_await engine::wait::Seconds(2);
  if (!self) co_return;
  // The state changes last, after the animations have had their time.
  if (ZRGameManager::HasInstance())
    ZRGameManager::Instance()->SetGameplayState(GameplayState::Lose);
}

void VSWinScene::Update() {
  const float dt = engine::Time::DeltaTime();
  if (isStartKatScene && myEnemy && targetEnemy) {
    engine::Transform& me = myEnemy->GetTransform();
    engine::Transform& them = targetEnemy->GetTransform();
    const engine::Vec3 u = (them.Position() - me.Position()).Normalized();
    const engine::Vec3 v = (me.Position() - them.Position()).Normalized();
    me.Translate(u * dt * speedBoss, engine::Space::Self);
    them.Translate(v * -1.0f * dt * speedBoss, engine::Space::Self);
  }
  if (isJump) {
    timePosY += 2 * dt;
    const float h = posY.Evaluate(timePosY);
    if (h <= 0.01f) {
      isJump = false;
      for (engine::SceneObject* figure : {myEnemy.Get(), targetEnemy.Get()})
        if (figure) {
          const engine::Vec3 p = figure->GetTransform().Position();
          figure->GetTransform().SetPosition({p.x, 0, p.z});
        }
    } else {
      if (myEnemy) {
        engine::Vec3 p = myEnemy->GetTransform().Position();
        myEnemy->GetTransform().SetPosition({p.x, h, p.z + dt * speedBossJump});
      }
      if (targetEnemy) {
        engine::Vec3 p = targetEnemy->GetTransform().Position();
        targetEnemy->GetTransform().SetPosition({p.x, h, p.z - dt * speedBossJump});
      }
    }
  }
  // An opponent that took its last strike is down: nothing can lose the duel any more.
  if (countAttack >= StrikesToWin) isTickTimer = false;
  if (isTickTimer) {
    SetTimer(timer - engine::Time::SmoothDeltaTime());
    if (timer <= 0) {
      isTickTimer = false;
      loseHandle_ = StartRoutine(Losing());
    }
  }
  ShowStrikePanel(isTickTimer);
}

}  // namespace vs
