#pragma once
// The daily rewards in the lobby: a gift button beside PLAY with the badge and the countdown,
// and the window it opens with one button per day of the week.
#include "engine/Transform.hpp"

namespace vs {
class VSUiManager;
}

namespace content::game {

// The lobby button goes on the lobby's start panel (it shows and hides with the lobby); the
// window goes on the canvas, over everything built before it.
void BuildDailyRewards(engine::Transform& root, vs::VSUiManager& ui);

}  // namespace content::game
