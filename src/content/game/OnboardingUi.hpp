#pragma once
// The tutorial's three screens over the game canvas and the component that shows them.
#include <functional>

#include "engine/Transform.hpp"

namespace vs {
class VSOnBoarding;
}

namespace content::game {

// Builds "OnBoard1" to "OnBoard3" (hidden) under one container drawn above the canvas's other
// panels, each with its "CloseOnBoard" button, and the VSOnBoarding that runs them. Call it
// after the other panels are built so it stays on top.
vs::VSOnBoarding* BuildOnboarding(engine::Transform& canvasRoot);

// What a "Replay tutorial" button does: resets the scene's tutorial, so the next level start
// runs it again. Finds the tutorial when pressed, so it may be bound before BuildOnboarding runs.
std::function<void()> ReplayTutorialAction();

}  // namespace content::game
