#pragma once
// What the player sees of the framework's own systems: the menu windows of the window manager
// (about and debug), the rows of the user settings, and the frame-rate readout.
#include "engine/Math.hpp"
#include "engine/Transform.hpp"

namespace content {

// The canvas, the windows, the settings row and the frame-rate console, as templates.
void RegisterFrameworkTemplates();

// On the settings card: one row per user setting, saved under its Id, the first centred at
// firstRowY and each next one step lower.
void BuildUserSettingsRows(engine::Transform& card, float firstRowY, float step);
// The settings card's button that opens the about window.
void BuildAboutButton(engine::Transform& card, engine::Vec2 at, engine::Vec2 size);

// Opens a group of the window manager, making its windows the first time.
void OpenFrameworkWindow(const char* group);

}  // namespace content
