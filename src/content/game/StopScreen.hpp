#pragma once
// The screen in place of the game when it cannot go on (engine::Application::StopWithError):
// what was wrong, in the words of the error line (the file, the field, the fault), and QUIT.
// It covers everything else and catches every press, so nothing behind it can be played.
#include <string>

namespace content::game {

inline constexpr const char* kStopScreenCanvas = "StopScreenCanvas";

void ShowStopScreen(const std::string& message);

}  // namespace content::game
