#pragma once
// Runs each level from the lobby to its result: the gameplay state machine, the coin balance and
// level number (kept in the store), the pause, the three tanks and their lanes, and the presses
// and swipes that charge and fire the tanks and rotate the towers between them. Every state
// change also switches the game UI's status.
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
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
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
  static constexpr std::string_view CoinsKey = "VS_Coins";
  static constexpr std::string_view LevelKey = "VS_Level";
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
  int Coins() const { return coins; }
  // Stores the balance, shows the upgrade hint from 100 coins on and writes the coin text.
  void SetCoins(int value);
  // Logs and adds; the balance saturates at the 32-bit limits instead of wrapping.
  void AddCoin(int coin);
  // Takes the amount when the balance covers it (a purchase).
  bool HaveCoins(int coin);
  int LastCountCoins() const { return lastCountCoins; }
  // Coins gathered in the current level (0 while the balance is 0 or less).
  int CountCoinsFromLevel() const;
  // Levels won so far; also the index of the next level in the database.
  int Level() const { return level; }
  void SetLevel(int value) { level = value; }
  // A developer's shortcut: the level in play is won at once and ends in the duel (duel) or
  // the boss battle, whatever its number. Outside a level it does nothing.
  void FinishLevelNow(bool duel);
  // The coins a won level adds: scoreLevel x the level's coins, truncated (saturating).
  static int WinBonus(float scoreLevel, int countCoinsFromLevel);
  // a + b kept within the 32-bit range.
  static int SaturatingAdd(int a, int b);

  // ---- pause ------------------------------------------------------------------------------
  bool IsPause() const { return isPause; }
  void SetIsPause(bool value) { SetPause(value); }
  // Pause flag, tank input (off while paused) and the game's time scale (0 while paused).
  void SetPause(bool value);
  bool IsPauseGamePlay() const { return isPauseGamePlay; }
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
  Tanks* PlayerPressedTank() const { return playerPressedTank.Get(); }
  bool PlayerPressedOnTank() const { return playerPressedOnTank; }

  // ---- input ------------------------------------------------------------------------------
  void OnPressStarted();
  void OnPressing();
  void OnPressEnd();
  void OnSwiped(VSPlayerTankInputSystem::SwipeType swipe);
  void TryShoot();
  // A press held on the tank of one lane (keys 1 to 3): starts its charge, or goes on with it,
  // just as a pointer press on that tank does; OnPressEnd ends it. Only during play.
  void PressTank(int lane);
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
  // Moves the charge onto this tank (carrying the time of the one charged so far).
  void ChargeTank(Tanks& tank);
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

  int lastCountCoins = 0;
  int coins = 0;
  int level = 0;
  bool isPause = false;
  bool isPauseGamePlay = false;
  std::unique_ptr<engine::CancellationTokenSource> spawnerCts;
  vs::Level* currentGameLevel = nullptr;
  engine::CancellationToken cancellationToken;
  ZRGameManagerSO* settings = nullptr;
  engine::Ref<engine::Camera> cameraRef;
  bool playerPressedOnTank = false;
  engine::Ref<Tanks> playerPressedTank;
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
