#pragma once
// The game scene "Game" and the templates it and the settings assets name: tanks, towers, the
// projectile, walls, coins, buff pick-ups, the portal, effects, the damage label, the buff cell,
// the upgrade row, the UI controller and the tank input.
#include <string>
#include <vector>

#include "game/gameplay/GameplayTypes.hpp"

namespace content {

inline constexpr const char* kGameSceneName = "Game";

// Template names, as the settings assets write them.
namespace templates {
inline constexpr const char* kTank[vs::kLaneCount] = {"VS.Tank.0", "VS.Tank.1", "VS.Tank.2"};
inline constexpr const char* kTower[vs::kLaneCount] = {"VS.Tower.Blue", "VS.Tower.Yellow",
                                                       "VS.Tower.Red"};
inline constexpr const char* kShot = "VS.Shot";
inline constexpr const char* kWall3 = "VS.Wall.3";
inline constexpr const char* kWall5 = "VS.Wall.5";
inline constexpr const char* kWall8 = "VS.Wall.8";
inline constexpr const char* kWall12 = "VS.Wall.12";
inline constexpr const char* kWall20 = "VS.Wall.20";
inline constexpr const char* kCoin = "VS.Coin";
inline constexpr const char* kCoinStack = "VS.CoinStack";
inline constexpr const char* kBuffSpeedFire = "VS.Buff.SpeedFire";
inline constexpr const char* kBuffBustDamage = "VS.Buff.BustDamage";
inline constexpr const char* kBuffTimeDilation = "VS.Buff.TimeDilation";
inline constexpr const char* kBuffStarKiller = "VS.Buff.StarKiller";
inline constexpr const char* kPortal = "VS.Portal";
inline constexpr const char* kDecal = "VS.Decal";
inline constexpr const char* kWallBurst = "VS.WallBurst";
inline constexpr const char* kCoinBurst = "VS.CoinBurst";
inline constexpr const char* kDamageLabel = "VS.DamageLabel";
inline constexpr const char* kBuffCell = "VS.BuffCell";
inline constexpr const char* kUpgradeRow = "VS.UpgradeRow";
inline constexpr const char* kUiController = "VS.UiController";
inline constexpr const char* kTankInput = "VS.TankInput";
}  // namespace templates

// The physics layer the tanks are on (named "Tank"), which the tank-pick ray looks at.
inline constexpr int kTankLayer = 8;
// The shots' layer ("Shot"): shots pass through one another unseen.
inline constexpr int kShotLayer = 9;

// Registers the scene builder of "Game".
void RegisterGameScene();
// Registers every template above, and names the game's physics layers.
void RegisterGameTemplates();
// Every template RegisterGameTemplates registers.
const std::vector<std::string>& GameTemplateNames();

}  // namespace content
