#include "game/gameplay/ZRGameManager.hpp"

#include <functional>
#include <string>
#include <utility>

#include "core/TovuLog.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/UnexpectedEnum.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/VSDeveloperKeys.hpp"
#include "game/gameplay/VSDifficulty.hpp"
#include "game/gameplay/VSLevelConstruct.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/onboarding/VSOnBoarding.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/tanks/Tower.hpp"
#include "game/ui/VSUiManager.hpp"
#include "game/upgrades/ZRUpgrade.hpp"
#include "game/walls/VSPortal.hpp"
#include "game/walls/Wall.hpp"
#include "game/winscene/VSWinScene.hpp"

namespace vs {

namespace {
using Swipe = VSPlayerTankInputSystem::SwipeType;
}  // namespace

// ---- state ------------------------------------------------------------------------------

GameplayState ZRGameManager::CurrentState() {
  return HasInstance() ? Instance()->currentGameplayState : GameplayState::Null;
}

void ZRGameManager::SetUiStatus(GameplayStatus status) {
  if (auto* ui = VSUiManager::Instance()) ui->SetGameState(status);
}

// Does not wait for the transition to finish: Game, Win and Lose go on past a wait, so code after
// this call can't assume they are complete.
void ZRGameManager::SetGameplayState(GameplayState state) { SetGameplayStateAsync(state).Forget(); }

engine::Task<> ZRGameManager::SetGameplayStateAsync(GameplayState state) {
  engine::Ref<ZRGameManager> self(this);
  const std::string tag = Owner().Name();
  if (state == currentGameplayState) {
    tovu::TovuLog::LogError(
        tag, "You can't specify the same state! " + std::string(GameplayStateName(state)));
    co_return;
  }
  // An unknown state throws here, before anything is stored.
  const std::string name(GameplayStateName(state));
  currentGameplayState = state;
  tovu::TovuLog::Log(tag, "Set Gameplay state " + name);
  SetPause(false);
  SetIsEnabledTankInputSystem(false);

  switch (state) {
    case GameplayState::Lobby:
      if (ZRBossBattle::Instance) ZRBossBattle::Instance->ResetScene();
      if (VSWinScene::Instance) VSWinScene::Instance->CloseScene();
      SetIsEnabledTankInputSystem(false);
      SetUiStatus(GameplayStatus::MainMenu);
      if (spawnTanks.empty()) CreateTanks();
      StopSpawn();
      ClearObjectLevel();
      break;
    case GameplayState::GenerationLevel:
      if (ZRBossBattle::Instance) ZRBossBattle::Instance->ResetScene();
      if (VSWinScene::Instance) VSWinScene::Instance->CloseScene();
      SetUiStatus(GameplayStatus::Gameplay);
      ClearObjectLevel();
      GenerationNextLevel().Forget();
      break;
    case GameplayState::Game:
      SetUiStatus(GameplayStatus::Gameplay);
      wallet_.MarkLevelStart();
      co_await engine::wait::Milliseconds(1);
      // The level may have been left during that frame (a lose, the lobby): nothing to start.
      if (!self || currentGameplayState != GameplayState::Game) co_return;
      SetIsEnabledTankInputSystem(true);
      SpawnObjectLevel().Forget();
      if (auto* onBoarding = engine::Engine::Get().FindObjectOfType<VSOnBoarding>())
        onBoarding->StartOnBoards();
      break;
    case GameplayState::Boss:
    case GameplayState::Pause:
      break;
    case GameplayState::Win: {
      if (auto* ui = VSUiManager::Instance()) ui->CloseAllPanel();
      ClearObjectLevel();
      bool canceled = false;
      try {
        co_await engine::wait::Seconds(1, cancellationToken);
      } catch (const engine::OperationCanceledException&) {
        canceled = true;  // the level was left meanwhile: the rest is abandoned
      }
      if (canceled || !self) co_return;
      co_await FinishWin();
      break;
    }
    case GameplayState::Lose:
      difficulty_.LevelLost(wallet_.Level());
      if (auto* ui = VSUiManager::Instance()) ui->CloseAllPanel();
      StopSpawn();
      ClearObjectLevel();
      SaveDataGame();  // a lost level keeps the coins picked up
      co_await engine::wait::Seconds(1);
      if (!self) co_return;
      SetPause(true);
      SetUiStatus(GameplayStatus::LevelLose);
      break;
    case GameplayState::Null:
      break;
  }
}

void ZRGameManager::FinishLevelNow(bool duel) {
  if (currentGameplayState != GameplayState::Game) return;
  forcedFight_ = duel ? ForcedFight::Duel : ForcedFight::Boss;
  SetGameplayState(GameplayState::Win);
}

engine::Task<> ZRGameManager::FinishWin() {
  engine::Ref<ZRGameManager> self(this);
  const ForcedFight forced = std::exchange(forcedFight_, ForcedFight::None);
  const bool duel = forced == ForcedFight::None ? VSWinScene::IsDuelLevel(wallet_.Level())
                                                : forced == ForcedFight::Duel;
  if (VSWinScene::Instance && duel) {
    co_await FinishDuel();
    co_return;
  }
  engine::Ref<ZRBossBattle> battle = ZRBossBattle::Instance;
  if (!battle) {
    // No battle in this scene: a plain win, no bonus.
    SetPause(true);
    difficulty_.LevelWon();
    wallet_.LevelWon();
    SaveDataGame();
    SetUiStatus(GameplayStatus::LevelCompleted);
    co_return;
  }
  battle->StartCutScene();
  // Leaving the level (StopSpawn, a new level) ends the wait; so does losing the battle or the
  // manager, which would otherwise keep it polling for ever.
  const engine::CancellationToken token = cancellationToken;
  bool canceled = false;
  try {
    while (self && battle && !battle->IsSceneCompleted()) co_await engine::wait::NextFrame(token);
  } catch (const engine::OperationCanceledException&) {
    canceled = true;
  }
  if (canceled) co_return;
  if (!self || currentGameplayState != GameplayState::Win) co_return;
  if (!battle) {
    engine::Log::Warning(
        "The boss battle went away before it completed: the level ends without a result");
    co_return;
  }
  // A lost battle is back at Null already (its finish puts it there): asking again would be
  // refused with an error line.
  if (battle->State() != State::Null) battle->SetState(State::Null);
  SetPause(true);
  switch (battle->stateLevelInfo) {
    case StateLevelInfo::Win: {
      difficulty_.LevelWon();
      wallet_.LevelWon();
      const float scoreLevel = battle->bossValue ? battle->bossValue->ScoreLevel : 0.0f;
      AddCoin(WinBonus(scoreLevel, CountCoinsFromLevel()));
      SaveDataGame();
      SetUiStatus(GameplayStatus::LevelCompleted);
      break;
    }
    case StateLevelInfo::Lose:
      difficulty_.LevelLost(wallet_.Level());
      SaveDataGame();
      SetUiStatus(GameplayStatus::LevelLose);
      break;
    case StateLevelInfo::Null:
      break;
    default:
      engine::ThrowUnexpectedEnum("StateLevelInfo", static_cast<int>(battle->stateLevelInfo));
  }
}

engine::Task<> ZRGameManager::FinishDuel() {
  engine::Ref<ZRGameManager> self(this);
  engine::Ref<VSWinScene> duel = VSWinScene::Instance;
  duel->StartDuel();
  // A lost duel puts the manager into Lose itself; leaving the level ends the wait too.
  const engine::CancellationToken token = cancellationToken;
  try {
    while (self && duel && !duel->isSceneComplete && !duel->IsLost())
      co_await engine::wait::NextFrame(token);
  } catch (const engine::OperationCanceledException&) {
    if (duel) duel->CloseScene();
    co_return;
  }
  if (!self || !duel || duel->IsLost() || currentGameplayState != GameplayState::Win) co_return;
  duel->CloseScene();
  // The gauge has paid its multiplied coins already.
  SetPause(true);
  difficulty_.LevelWon();
  wallet_.LevelWon();
  SaveDataGame();
  SetUiStatus(GameplayStatus::LevelCompleted);
}

// ---- coins and level --------------------------------------------------------------------

void ZRGameManager::SetCoins(int value) {
  wallet_.SetCoins(value);
  auto* ui = VSUiManager::Instance();
  if (!ui) return;
  if (ui->tapUpgrade) ui->tapUpgrade->SetActive(value >= UpgradeHintCoins);
  if (ui->coinsUiText) ui->coinsUiText->text = VSUiManager::CoinCounterText(value);
}

void ZRGameManager::AddCoin(int coin) {
  if (engine::Log::Verbose())
    tovu::TovuLog::Log(Owner().Name(), "Added coins count " + std::to_string(coin));
  wallet_.Add(coin);
  SetCoins(wallet_.Coins());
}

bool ZRGameManager::HaveCoins(int coin) {
  if (!wallet_.Take(coin)) return false;
  SetCoins(wallet_.Coins());
  return true;
}

// ---- pause --------------------------------------------------------------------------------

void ZRGameManager::SetPause(bool value) { pause_.SetPaused(value, InputSystem()); }

void ZRGameManager::SetIsPauseGamePlay(bool value) {
  pause_.SetGamePlayHeld(value, currentGameLevel);
}

void ZRGameManager::SetIsEnabledTankInputSystem(bool value) {
  VSPause::SetInputEnabled(InputSystem(), value);
}

// ---- persistence --------------------------------------------------------------------------

void ZRGameManager::SaveDataGame() {
  if (auto* store = engine::Engine::CurrentStore()) wallet_.Save(*store);
}

void ZRGameManager::SetOnBoardState(bool value) {
  if (auto* store = engine::Engine::CurrentStore()) store->SaveBool(OnBoardKey, value);
}

// ---- level ----------------------------------------------------------------------------------

void ZRGameManager::ClearObjectLevel() {
  // Calling this with no level is harmless, so several states clear on entry without asking.
  // Resetting the pointer keeps SetIsPauseGamePlay from reaching a cleared level.
  if (!currentGameLevel) return;
  currentGameLevel->ClearLevel();
  currentGameLevel = nullptr;
}

// The cancelled source stays in place, and so does cancellationToken, until GenerationNextLevel
// replaces both. Any wait given that token in between is cancelled as well.
void ZRGameManager::StopSpawn() {
  if (spawnerCts) spawnerCts->Cancel();
}

engine::Task<> ZRGameManager::GenerationNextLevel() {
  engine::Ref<ZRGameManager> self(this);
  const std::string tag = Owner().Name();
  if (spawnerCts) spawnerCts->Cancel();
  spawnerCts = std::make_unique<engine::CancellationTokenSource>();
  cancellationToken = spawnerCts->Token();
  const engine::CancellationToken token = cancellationToken;
  bool failed = false;
  std::string reason;
  try {
    co_await engine::wait::NextFrame(token);
    co_await VSLevelConstruct::WaitInstance();
    token.ThrowIfCancellationRequested();
    if (!self) throw engine::OperationCanceledException();
    vs::Level* next = VSLevelConstruct::Instance()->InitLevel(wallet_.Level());
    if (next) {
      co_await engine::wait::Until([next] { return next->LevelCreate(); }, token);
      if (!self) throw engine::OperationCanceledException();
      currentGameLevel = next;
      tovu::TovuLog::Log(tag, "The level generation was successful!");
      SetGameplayState(GameplayState::Game);
    }
  } catch (const engine::OperationCanceledException&) {
    // A new start, the lobby or a lose ended the generation.
  } catch (const std::exception& e) {
    failed = true;
    reason = e.what();
  }
  if (failed) {
    tovu::TovuLog::LogError(tag, "Error generator!!!");
    engine::Log::Info("Error generator: " + reason);
  }
  tovu::TovuLog::Log(tag, "end method");
}

namespace {

// The lane's portal takes the object's colour; without a portal the objects stay where they were
// made (said once a level).
VSPortal* ColourLanePortal(LevelObject* next, const std::string& tag, bool& portalReported) {
  VSPortal* portal = VSPortal::Instance.Get();
  if (portal) {
    portal->SortPortal(next->IdRoad, next->colorRoad);
  } else if (!portalReported) {
    portalReported = true;
    tovu::TovuLog::LogError(tag, "Missing VSPortal: level objects stay where they were made");
  }
  return portal;
}

// A wall's hit points and payout for this level (beyond the authored levels a harder level adds
// its number to both, then the level's factors scale them) and its lane's colour; false when the
// object has no Wall.
bool SetUpWall(engine::SceneObject* instance, LevelObject* next, vs::Level* current,
               VSPortal* portal, int level, int lossesInARow, const std::string& tag) {
  Wall* wall = instance->GetComponent<Wall>();
  if (!wall) {
    tovu::TovuLog::LogError(tag, "Level object " + next->ObjectTemplate.name +
                                     " is an Enemy without a Wall: spawning stops");
    return false;
  }
  wall->Init();
  long long h = wall->Heals();
  long long c = wall->maxCoins;
  const int authored =
      VSLevelConstruct::HasInstance() ? VSLevelConstruct::Instance()->LevelCount() : 0;
  if (current->increaseDifficulty && authored < level) {
    h = VSDifficulty::BeyondAuthored(h, level, authored);
    c = VSDifficulty::BeyondAuthored(c, level, authored);
  }
  wall->maxCoins = VSWallet::ClampToInt(c * current->factorCoins);
  const int factor = VSDifficulty::HealsFactor(current->factorHeals, level, authored);
  wall->SetHeals(VSDifficulty::EasedHeals(VSWallet::ClampToInt(h * factor), lossesInARow));
  wall->SetColor(portal ? portal->GetColor(next->IdRoad) : next->colorRoad);
  return true;
}

// Brings the next object out at its lane's portal; false when spawning must stop.
bool ShowLevelObject(LevelObject* next, vs::Level* current, VSPortal* portal, int level,
                     int lossesInARow, const std::string& tag) {
  engine::SceneObject* instance = next->CurrentObject();
  if (!instance) {
    // Its template could not be built (already reported): count it as dealt with.
    tovu::TovuLog::LogError(tag, "Level object without an instance: " + next->ObjectTemplate.name);
    current->SetCountDestroy(current->CountDestroy() + 1);
    return true;
  }
  instance->SetActive(true);
  // IdRoad must be a valid index into portals. A lane without a portal leaves the object at the
  // place where it was made.
  if (portal && portal->portals[static_cast<std::size_t>(next->IdRoad)]) {
    auto& lane = portal->portals[static_cast<std::size_t>(next->IdRoad)]->GetTransform();
    instance->GetTransform().SetPositionAndRotation(lane.Position(), lane.Rotation());
  }
  switch (next->Type) {
    case LevelObject::TypeObject::Enemy:
      // The only case that can return false, and so the only one that makes the caller stop
      // spawning.
      return SetUpWall(instance, next, current, portal, level, lossesInARow, tag);
    case LevelObject::TypeObject::Buff:
      break;
    case LevelObject::TypeObject::Money:
      // Raised half a unit along the world's up axis, so the lane's rotation, just copied to the
      // object, doesn't tilt the offset.
      instance->GetTransform().Translate({0, 0.5f, 0}, engine::Space::World);
      break;
    default:
      engine::ThrowUnexpectedEnum("TypeObject", static_cast<int>(next->Type));
  }
  return true;
}

}  // namespace

engine::Task<> ZRGameManager::SpawnObjectLevel() {
  engine::Ref<ZRGameManager> self(this);
  if (!currentGameLevel) co_return;
  vs::Level* current = currentGameLevel;
  const engine::CancellationToken token = cancellationToken;
  const std::string tag = Owner().Name();
  bool portalReported = false;
  try {
    co_await engine::wait::Seconds(1, token);
    while (self) {
      LevelObject* next = current->GetNextObject();
      if (!next) break;
      VSPortal* portal = ColourLanePortal(next, tag, portalReported);
      const int level = wallet_.Level();
      if (!ShowLevelObject(next, current, portal, level, difficulty_.LossesInARow(level), tag))
        co_return;
      co_await engine::wait::Seconds(next->TimeSpawn, token);
      if (self && self->IsPauseGamePlay()) {
        // Named first: g++ 12 destroys the captures of a lambda written inside a co_await
        // expression twice, which would unbalance the Ref count.
        const std::function<bool()> resumed = [self] { return !self || !self->IsPauseGamePlay(); };
        co_await engine::wait::Until(resumed, token);
      }
    }
    if (!self) co_return;
    co_await engine::wait::Until([current] { return current->IsCompletedLevel(); }, token);
    if (!self) co_return;
    tovu::TovuLog::Log(tag, "Level completed!");
    SetGameplayState(GameplayState::Win);
  } catch (const engine::OperationCanceledException&) {
    // The level was left: spawning simply ends.
  }
}

// ---- tanks ----------------------------------------------------------------------------------

void ZRGameManager::CreateTanks() {
  const std::string& tag = Owner().Name();
  auto findLanes = [&](std::string_view name,
                       std::array<engine::Ref<engine::SceneObject>, kLaneCount>& out) {
    engine::SceneObject* root = engine::Engine::Get().FindObject(name);
    if (!root) {
      tovu::TovuLog::LogError(tag, "Missing on the stage '" + std::string(name) + "'");
      return false;
    }
    auto& t = root->GetTransform();
    if (t.ChildCount() < kLaneCount) {
      tovu::TovuLog::LogError(tag, "'" + std::string(name) +
                                       "' needs three children (one per lane), has " +
                                       std::to_string(t.ChildCount()));
      return false;
    }
    for (int i = 0; i < kLaneCount; ++i) out[static_cast<std::size_t>(i)] = &t.GetChild(i)->Owner();
    return true;
  };
  if (!lanesKnown_) {
    if (!findLanes("PointSpawnTank", pointSpawnTanks)) return;
    if (!findLanes("PointSpawnWall", spawnPointWall)) return;
    lanesKnown_ = true;
  }
  if (!settings) return;  // "Settings not found!" was reported at enable
  settings->spawnTowers = {};
  for (int i = 0; i < kLaneCount; ++i) {
    const auto lane = static_cast<std::size_t>(i);
    engine::SceneObject* tankObject = engine::Engine::Get().Instantiate(
        settings->tankTemplates[lane], engine::Vec3{}, engine::Quat::Euler(0, 180, 0));
    if (!tankObject) continue;  // unknown template: reported by the engine
    Tanks* tank = tankObject->GetComponent<Tanks>();
    if (!tank) {
      tovu::TovuLog::LogError(
          tag, "Tank template " + settings->tankTemplates[lane].name + " has no Tanks");
      engine::Destroy(*tankObject);
      continue;
    }
    tank->idTanks = i;
    engine::Transform* mount =
        tank->myTower ? &tank->myTower->GetTransform() : &tankObject->GetTransform();
    if (engine::SceneObject* towerObject =
            engine::Engine::Get().Instantiate(settings->towerTemplates[lane], mount)) {
      towerObject->SetName(std::to_string(i));
      if (Tower* tower = towerObject->GetComponent<Tower>()) {
        settings->spawnTowers[lane] = tower;
        tower->Move(*tank);
      } else {
        tovu::TovuLog::LogError(
            tag, "Tower template " + settings->towerTemplates[lane].name + " has no Tower");
      }
    }
    tank->SetNumberCollor(i);
    tankObject->GetTransform().SetPosition(pointSpawnTanks[lane]->GetTransform().Position());
    tank->target = spawnPointWall[lane]->GetTransform().Position();
    spawnTanks.emplace_back(tank);
  }
}

// ---- input ------------------------------------------------------------------------------------

engine::Vec2 ZRGameManager::PointerPosition() {
  auto* input = engine::InputSystem::Current();
  return input ? input->PrimaryPointer().position : engine::Vec2{};
}

void ZRGameManager::OnPressStarted() {
  if (currentGameplayState != GameplayState::Game) return;
  TryShoot();
}

void ZRGameManager::OnPressing() {
  if (currentGameplayState != GameplayState::Game) return;
  TryShoot();
}

void ZRGameManager::TryShoot() {
  if (!settings) return;
  if (!cameraRef) cameraRef = engine::Camera::Main();
  if (!cameraRef) return;
  const engine::Ray ray = cameraRef->ScreenPointToRay(PointerPosition());
  const int hits = engine::Physics::Raycast(ray, raycastHitsCache, settings->tanksRaycastDistance,
                                            settings->tanksLayerMask);
  Tanks* tank = nullptr;
  for (int i = 0; i < hits && !tank; ++i) {
    engine::SceneObject* hit = raycastHitsCache[static_cast<std::size_t>(i)].GetObject();
    if (!hit || !hit->CompareTag("Tank")) continue;
    tank = hit->GetComponent<Tanks>();
    if (!tank) tank = hit->GetComponentInParent<Tanks>();
  }
  if (!tank) return;  // off the tanks: a charging tank keeps charging
  laneInput_.PointerOn(*tank);
}

void ZRGameManager::PressTank(int lane, LaneSource source) {
  if (currentGameplayState != GameplayState::Game) return;
  for (auto& ref : spawnTanks)
    if (Tanks* tank = ref.Get(); tank && tank->idTanks == lane) {
      laneInput_.Hold(source, lane, *tank);
      return;
    }
}

void ZRGameManager::ReleaseTank(int lane, LaneSource source) {
  if (currentGameplayState != GameplayState::Game)
    laneInput_.Forget(source, lane);
  else
    laneInput_.Release(source, lane);
}

void ZRGameManager::OnPressEnd() {
  if (currentGameplayState != GameplayState::Game) return;
  if (engine::Log::Verbose())
    tovu::TovuLog::Log(Owner().Name(),
                       std::string("Prees end ") + (laneInput_.AnyHeld() ? "True" : "False"));
  laneInput_.PointerUp();
}

void ZRGameManager::OnSwiped(VSPlayerTankInputSystem::SwipeType swipe) {
  if (currentGameplayState != GameplayState::Game) return;
  laneInput_.CancelCharges();
  ShiftTanks(swipe == Swipe::Right ? VectorDrag::Right : VectorDrag::Left);
}

void ZRGameManager::ShiftTanks(VectorDrag drag) {
  if (VSSoundManager::HasInstance()) {
    auto* sound = VSSoundManager::Instance();
    sound->PlayFirst(sound->swipeSounds);
  }
  if (drag != VectorDrag::Left && drag != VectorDrag::Right) return;
  if (!settings) return;
  for (auto& ref : spawnTanks) {
    Tanks* tank = ref.Get();
    if (!tank) continue;
    int n = tank->NumberCollor();
    // Slots wrap around. With three lanes, Left takes 2 to (2 + 1) % 3 = 0 and Right takes 0 to (0
    // + 3 - 1) % 3 = 2; adding kLaneCount first avoids a negative remainder.
    n = drag == VectorDrag::Left ? (n + 1) % kLaneCount : (n + kLaneCount - 1) % kLaneCount;
    tank->SetNumberCollor(n);
    // Towers belong to slots, not tanks: the tower of slot n moves to the tank that now holds n.
    // As the tanks shift by the same step, no two end up in one slot.
    if (Tower* tower = settings->spawnTowers[static_cast<std::size_t>(n)].Get()) tower->Move(*tank);
  }
}

// ---- lifecycle ------------------------------------------------------------------------------

VSPlayerTankInputSystem* ZRGameManager::InputSystem() const {
  return settings ? settings->tanksInputSystem.Get() : nullptr;
}

void ZRGameManager::Subscribe() {
  VSPlayerTankInputSystem* mapping = InputSystem();
  // A filled list means the handlers are already attached, so enabling twice doesn't deliver each
  // event twice. Unsubscribe empties it for the next enable.
  if (!mapping || !inputSubscriptions_.empty()) return;
  using D0 = engine::Delegate<void()>;
  using DS = engine::Delegate<void(Swipe)>;
  inputSubscriptions_.push_back(
      mapping->OnSwiped.Subscribe(DS::Bind<&ZRGameManager::OnSwiped>(this)));
  inputSubscriptions_.push_back(
      mapping->OnPressEnd.Subscribe(D0::Bind<&ZRGameManager::OnPressEnd>(this)));
  inputSubscriptions_.push_back(
      mapping->OnPressing.Subscribe(D0::Bind<&ZRGameManager::OnPressing>(this)));
  inputSubscriptions_.push_back(
      mapping->OnPressStarted.Subscribe(D0::Bind<&ZRGameManager::OnPressStarted>(this)));
}

void ZRGameManager::Unsubscribe() { inputSubscriptions_.clear(); }

void ZRGameManager::Awake() { TovuSingleton::Awake(); }

void ZRGameManager::OnEnable() {
  // Replaces the singleton's own enable step.
  if (!settings) settings = engine::Resources::Load<ZRGameManagerSO>(ZRGameManagerSO::AssetName);
  if (!settings) {
    tovu::TovuLog::LogError(Owner().Name(), "Settings not found!");
    return;
  }
  // The mapping is kept in the settings, so a later manager that loads the same settings reuses it
  // while it is alive.
  if (!settings->tanksInputSystem) {
    engine::SceneObject* object =
        settings->inputSystemTemplate
            ? engine::Engine::Get().Instantiate(settings->inputSystemTemplate)
            : &engine::CreateObject("VSPlayerTankInputSystem");
    if (object) {
      auto* mapping = object->GetComponent<VSPlayerTankInputSystem>();
      if (!mapping) mapping = object->AddComponent<VSPlayerTankInputSystem>();
      // Only an object without a parent is kept across scene loads. It can therefore outlive this
      // manager, which is why OnDisable has to unsubscribe.
      if (!object->GetTransform().Parent()) engine::Engine::Get().DontDestroyOnLoad(*object);
      settings->tanksInputSystem = mapping;
    }
  }
  Subscribe();
}

void ZRGameManager::Start() {
  TovuSingleton::Start();
  if (auto* store = engine::Engine::CurrentStore())
    wallet_.Load(*store);
  else
    wallet_.SetCoins(0);
  SetCoins(wallet_.Coins());  // the hint and the coin text follow the balance
  cameraRef = engine::Camera::Main();
  if (auto* portal = VSPortal::Instance.Get()) {
    portal->SortPortal(0, VSColor::Blue);
    portal->SortPortal(1, VSColor::Yellow);
    portal->SortPortal(2, VSColor::Red);
  }
  SetGameplayState(GameplayState::Lobby);
}

void ZRGameManager::Update() {
  // Developer shortcut: the upgrade drawer grants these coins on key A; without one, we do.
  if (ZRUpgrade::Instance) return;
  auto* input = engine::InputSystem::Current();
  if (input && VSDeveloperKeys::Enabled() && input->GetKeyDown(engine::Key::A)) {
    AddCoin(DeveloperCoins);
    SaveDataGame();
  }
}

// Also cancels a running generation or spawn. Enabling again only renews the subscriptions; it
// doesn't resume the interrupted level.
void ZRGameManager::OnDisable() {
  Unsubscribe();
  StopSpawn();
}

void ZRGameManager::OnDestroy() {
  // Replaces the singleton's own destroy step.
  StopSpawn();
  // Released only after StopSpawn has cancelled it, so coroutines still waiting on its token are
  // told to end first.
  spawnerCts.reset();
}

void ZRGameManager::OnApplicationPause(bool paused) {
  if (paused) SaveDataGame();
}

// A desktop player closes the window rather than sending the game to the background: save
// then too, or the levels won and coins gathered since the last pause would be lost.
void ZRGameManager::OnApplicationQuit() {
  SaveDataGame();
  TovuSingleton<ZRGameManager>::OnApplicationQuit();
}

}  // namespace vs
