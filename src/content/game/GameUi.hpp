#pragma once
// The game scene's panels, one canvas for all of them, and the UI manager that switches them.
#include "engine/Scene.hpp"
#include "engine/SceneObject.hpp"

namespace vs {
class VSCameraState;
class VSSettings;
class VSUiManager;
}  // namespace vs

namespace content::game {

// What the rest of the scene hangs on the panels.
struct GameUiParts {
  vs::VSUiManager* manager = nullptr;
  engine::SceneObject* activeBuffCells = nullptr;   // VSMyBuff's contentBuff
  engine::SceneObject* passiveBuffCells = nullptr;  // VSMyBuff's ContentPassBuff
  engine::SceneObject* upgradeRows = nullptr;       // ZRUpgrade's content
  vs::VSSettings* settings = nullptr;               // set its musicListener to the music's source
  engine::Transform* canvas = nullptr;              // the canvas every panel hangs on
  // The settings card: rows added by other features go between y = -120 and -300 on it.
  engine::Transform* settingsCard = nullptr;
};

GameUiParts BuildGameUi(engine::Scene& scene, vs::VSCameraState* cameraState);

}  // namespace content::game
