#pragma once
// Runs each level from the lobby to its result: the gameplay state machine, the three tanks and
// their lanes, and the presses and swipes that charge and fire the tanks and rotate the towers
// between them. Every state change also switches the game UI's status. Its parts: the wallet
// (coins and level, kept in the store), the pause, and the lane input (which tanks the keys, the
// gamepad and the pointer hold); the manager's own calls forward to them.
#include <array>
#include <memory>
#include <vector>

#include "core/TovuSingleton.hpp"
#include "engine/Cancellation.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Task.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/VSDifficulty.hpp"
#include "game/gameplay/VSLaneInput.hpp"
#include "game/gameplay/VSPause.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/gameplay/VSWallet.hpp"
#include "game/ui/GameplayStatus.hpp"

namespace engine {
class Camera;
}

namespace vs {

class Level;
class Tanks;
class ZRGameManagerSO;

class ZRGameManager : public tovu::TovuSingleton<ZRGameManager> {
 public:
  static constexpr std::string_view CoinsKey = VSWallet::CoinsKey;
  static constexpr std::string_view LevelKey = VSWallet::LevelKey;
  static constexpr std::string_view OnBoardKey = "CompletedOnBoard";
  // The upgrade hint shows from this balance on.
  static constexpr int UpgradeHintCoins = 100;
  static constexpr int DeveloperCoins = 100000;

  // ---- state ----------------------------------------------------------------------------
  // Fire and forget: the change runs as a task (errors go to the unobserved-error handler).
  void SetGameplayState(GameplayState state);
  engine::Task<> SetGameplayStateAsync(GameplayState state);
  GameplayState CurrentGameplayState() const { return currentGameplayState; }
  // The live manager's state, or Null without one (read every frame by tanks, towers, buffs).
  static GameplayState CurrentState();

  // ---- coins and level ----------------------------------------------------------------
  VSWallet& Wallet() { return wallet_; }
  const VSWallet& Wallet() const { return wallet_; }
  int Coins() const { return wallet_.Coins(); }
  // Stores the balance, shows the upgrade hint from 100 coins on and writes the coin text.
  void SetCoins(int value);
  // Logs and adds; the balance saturates at the 32-bit limits instead of wrapping.
  void AddCoin(int coin);
  // Takes the amount when the balance covers it (a purchase).
  bool HaveCoins(int coin);
  int LastCountCoins() const { return wallet_.LastCountCoins(); }
  // Coins gathered in the current level (0 while the balance is 0 or less).
  int CountCoinsFromLevel() const { return wallet_.CountCoinsFromLevel(); }
  // Levels won so far; also the index of the next level in the database.
  int Level() const { return wallet_.Level(); }
  void SetLevel(int value) { wallet_.SetLevel(value); }
  // A developer's shortcut: the level in play is won at once and ends in the duel (duel) or
  // the boss battle, whatever its number. Outside a level it does nothing.
  void FinishLevelNow(bool duel);
  // The coins a won level adds: scoreLevel x the level's coins, truncated (saturating).
  static int WinBonus(float scoreLevel, int countCoinsFromLevel) {
    return VSWallet::WinBonus(scoreLevel, countCoinsFromLevel);
  }
  // a + b kept within the 32-bit range.
  static int SaturatingAdd(int a, int b) { return VSWallet::SaturatingAdd(a, b); }

  // ---- pause ------------------------------------------------------------------------------
  bool IsPause() const { return pause_.IsPaused(); }
  void SetIsPause(bool value) { SetPause(value); }
  // Pause flag, tank input (off while paused) and the game's time scale (0 while paused).
  void SetPause(bool value);
  bool IsPauseGamePlay() const { return pause_.IsGamePlayHeld(); }
  // Freezes the level's objects and the spawner, not the clock (onboarding).
  void SetIsPauseGamePlay(bool value);
  void SetIsEnabledTankInputSystem(bool value);

  // ---- persistence ------------------------------------------------------------------------
  // Stores the coins and the level in one batch: whenever a level ends or coins are paid, and
  // on pause and quit.
  void SaveDataGame();
  void SetOnBoardState(bool value);

  // ---- level ------------------------------------------------------------------------------
  vs::Level* CurrentGameLevel() const { return currentGameLevel; }
  void ClearObjectLevel();
  void StopSpawn();
  engine::Task<> GenerationNextLevel();
  engine::Task<> SpawnObjectLevel();
  const engine::CancellationToken& CancellationToken() const { return cancellationToken; }

  // ---- tanks ------------------------------------------------------------------------------
  void CreateTanks();
  const std::vector<engine::Ref<Tanks>>& SpawnTanks() const { return spawnTanks; }
  ZRGameManagerSO* Settings() const { return settings; }
  // Tests and scenes that build their settings in code.
  void SetSettings(ZRGameManagerSO* s) { settings = s; }
  // The pointer's tank, else the tank of the lane key or button pressed last and still held.
  Tanks* PlayerPressedTank() const { return laneInput_.PressedTank(); }
  // Whether anything (pointer, key, button) holds a tank.
  bool PlayerPressedOnTank() const { return laneInput_.AnyHeld(); }
  const VSLaneInput& LaneInput() const { return laneInput_; }

  // ---- input ------------------------------------------------------------------------------
  void OnPressStarted();
  void OnPressing();
  void OnPressEnd();
  void OnSwiped(VSPlayerTankInputSystem::SwipeType swipe);
  void TryShoot();
  // A key or button holding the tank of one lane: starts its charge, or goes on with it, beside
  // whatever else is held; ReleaseTank lets it go. Only during play (outside it a release only
  // forgets the hold).
  void PressTank(int lane, LaneSource source = LaneSource::Keys);
  void ReleaseTank(int lane, LaneSource source = LaneSource::Keys);
  void ShiftTanks(VectorDrag drag);
  void DragTanks(VectorDrag drag) { ShiftTanks(drag); }
  // The primary pointer's screen position (InputSystem::PrimaryPointer).
  static engine::Vec2 PointerPosition();

  // ---- lifecycle --------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  VSPlayerTankInputSystem* InputSystem() const;
  void Subscribe();
  void Unsubscribe();
  // The Win step after its wait: the boss battle's cut-scene and its result, or a plain win
  // without one.
  engine::Task<> FinishWin();
  // Every fifth level: the duel in place of the boss battle; its gauge pays the coins.
  engine::Task<> FinishDuel();
  // Set by FinishLevelNow: the next win ends in this fight whatever the level.
  enum class ForcedFight { None, Boss, Duel };
  ForcedFight forcedFight_ = ForcedFight::None;
  static void SetUiStatus(GameplayStatus status);

  VSWallet wallet_;
  VSPause pause_;
  VSLaneInput laneInput_;
  std::unique_ptr<engine::CancellationTokenSource> spawnerCts;
  vs::Level* currentGameLevel = nullptr;
  engine::CancellationToken cancellationToken;
  ZRGameManagerSO* settings = nullptr;
  engine::Ref<engine::Camera> cameraRef;
  std::array<engine::RaycastHit, 2> raycastHitsCache;
  std::vector<engine::Ref<Tanks>> spawnTanks;
  std::array<engine::Ref<engine::SceneObject>, kLaneCount> pointSpawnTanks;
  std::array<engine::Ref<engine::SceneObject>, kLaneCount> spawnPointWall;
  bool lanesKnown_ = false;
  // To the tank input mapping; they end with the manager or the mapping, whichever goes first.
  std::vector<engine::Subscription> inputSubscriptions_;
  GameplayState currentGameplayState = GameplayState::Null;
  VSDifficulty difficulty_;
};

}  // namespace vs
