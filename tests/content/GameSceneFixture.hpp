#pragma once
// The game scene "Game" as the player gets it, headless: the authored assets, the templates and
// the scene, plus the singletons the loader would have made behind the splash (the level
// construct, the game settings and the UI controller).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The fixture hands its tests the types they drive (the includes it keeps).
#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"  // IWYU pragma: keep
#include "engine/render/Camera.hpp"      // IWYU pragma: keep
#include "engine/render/Texture2D.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/ui/VSUiManager.hpp"
#include "support/TestWorld.hpp"

namespace content_test {

class GameSceneWorld : public ::testing::Test {
 protected:
  GameSceneWorld();
  ~GameSceneWorld() override;

  // Opens the scene and steps until the lobby is up. The player has seen the tutorial unless
  // a test clears tutorialSeen first.
  void OpenGame();
  // Steps until the condition holds, at most maxSeconds of frames; false if it never did.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds = 10);

  vs::ZRGameManager& Manager() { return *vs::ZRGameManager::Instance(); }
  vs::VSUiManager& Ui() { return *vs::VSUiManager::Instance(); }
  vs::Tanks& Tank(int lane) { return *Manager().SpawnTanks().at(static_cast<std::size_t>(lane)); }
  // Where the tank is on the screen (its body, a little above the ground).
  engine::Vec2 ScreenOf(const vs::Tanks& tank) const;
  // The named scene object's button, clicked as a finger would.
  void Click(const std::string& objectName);
  // The pointer on the tank and a press through the manager, held for that many seconds.
  void HoldTank(int lane, double seconds);
  // Plays like a careful player for a while: the wall nearest the tanks is fired at by its
  // lane's tank when that tank carries its colour; otherwise the towers are swiped round.
  void PlaySmartly(double seconds);
  engine::SceneObject* Find(const std::string& name) const {
    return engine::Engine::Get().FindObject(name);
  }
  // Draws one frame into a software surface and reads it back, kept as NAME.png when
  // VARDO_SHOT_DIR is set; the frames between pictures are not drawn, which keeps tests quick.
  std::unique_ptr<engine::Texture2D> Shot(const std::string& name);
  // Pixels within the tolerance of the colour on every channel, over the whole picture.
  static int CountNear(const engine::Texture2D& image, engine::Color target, int tolerance = 40);

  // Declared before the world, so the assets are let go only after the engine is gone.
  struct FreshResources {
    FreshResources();
    ~FreshResources();
  } resources;
  testing_support::TestWorld world;
  bool tutorialSeen = true;
};

}  // namespace content_test
