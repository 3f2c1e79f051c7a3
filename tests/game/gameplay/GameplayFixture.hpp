#pragma once
// A small game scene for the gameplay tests, at 50 Hz (one physics step per frame): three lanes
// of tank spawn points at z = 0 and wall spawn points at z = 25, portals at z = 20 facing the
// tanks, a main camera looking down the track, a UI manager with the coin text, the upgrade hint
// and the damage-label parent, and the gameplay manager with settings built in code.
//
// Templates: "GT.Tank" (tagged "Tank", box collider, a tower mount), "GT.Tower0..2" (blue,
// yellow, red), "GT.Shot" (tagged "Fire", one effect per colour), "GT.Wall" (tagged "Wall",
// 5 hit points), "GT.Coin", "GT.Decal", "GT.Burst", "GT.Label".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The fixture hands its tests the types they drive (the includes it keeps).
#include "engine/Engine.hpp"  // IWYU pragma: keep
#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"  // IWYU pragma: keep
#include "game/gameplay/Level.hpp"
#include "game/gameplay/LevelDataBase.hpp"
#include "game/gameplay/VSLevelConstruct.hpp"  // IWYU pragma: keep
#include "game/gameplay/ZRGameManager.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/tanks/Tower.hpp"   // IWYU pragma: keep
#include "game/tanks/VSFire.hpp"  // IWYU pragma: keep
#include "game/ui/VSUiManager.hpp"
#include "game/walls/Coin.hpp"  // IWYU pragma: keep
#include "game/walls/VSPortal.hpp"
#include "game/walls/Wall.hpp"
#include "support/TestWorld.hpp"

namespace gameplay_test {

inline constexpr float kLaneX[3] = {-3, 0, 3};

class GameplayWorld : public ::testing::Test {
 protected:
  GameplayWorld();
  ~GameplayWorld() override;

  // Steps frames until the condition holds (at most maxFrames); returns the frames stepped.
  int StepUntil(const std::function<bool()>& done, int maxFrames = 500);
  // Builds the manager (and with it the tanks, on the first frame).
  void StartManager(int frames = 2);
  // Lobby -> Game without a level (tanks can fire, nothing spawns).
  void EnterGame();
  // A database in the resources and a level construct that has read it.
  void InstallLevels(std::vector<vs::Level> levels);
  static vs::LevelObject Object(const std::string& templateName, vs::LevelObject::TypeObject type,
                                int lane, vs::VSColor color, float timeSpawn);

  vs::Tanks& Tank(int lane) { return *manager->SpawnTanks().at(static_cast<std::size_t>(lane)); }
  engine::Vec2 ScreenOf(const vs::Tanks& tank) const;
  engine::InputSystem& Input() { return *engine::InputSystem::Current(); }
  void PressAt(engine::Vec2 p) { Input().InjectMouseButton(engine::MouseButton::Left, true, p); }
  void MoveTo(engine::Vec2 p) { Input().InjectMouseMove(p); }
  void ReleaseAt(engine::Vec2 p) { Input().InjectMouseButton(engine::MouseButton::Left, false, p); }
  // A wall instance, active, standing at the point (colour and hit points given).
  vs::Wall& MakeWall(engine::Vec3 at, vs::VSColor color, int heals);
  // A projectile-like object that walls and pick-ups take for a shot.
  engine::SceneObject& MakeShot(vs::VSColor color, int damage);

  testing_support::TestWorld world{0.02};
  std::shared_ptr<vs::ZRGameManagerSO> settings;
  vs::ZRGameManager* manager = nullptr;
  vs::VSUiManager* ui = nullptr;
  vs::VSPortal* portal = nullptr;
  engine::Camera* camera = nullptr;
  engine::SceneObject* damageLabels = nullptr;
  std::shared_ptr<vs::LevelDataBase> dataBase;

 private:
  std::filesystem::path previousResources_;
};

// Points the resources at an empty folder for the scope, so authored assets never leak in.
class EmptyResources {
 public:
  explicit EmptyResources(const std::filesystem::path& dir);
  ~EmptyResources();

 private:
  std::filesystem::path previous_;
};

}  // namespace gameplay_test
