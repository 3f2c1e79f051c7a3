#pragma once
// The game scene's camera and visual effects: the global camera controller, the blurred
// picture behind the modal panels, and the water beside and beyond the track.
#include "engine/Scene.hpp"
#include "engine/Transform.hpp"

namespace content::game {

// Call once the camera and the panels are built; canvasRoot is the canvas holding the panels.
void AddGameEffects(engine::Scene& scene, engine::Transform& canvasRoot);

}  // namespace content::game
