#pragma once
// What the player sees of the framework's own systems: the menu windows of the window manager
// (about and debug), the rows of the user settings, and the frame-rate readout.
#include "engine/Transform.hpp"

namespace content {

// The canvas, the windows, the settings row and the frame-rate console, as templates.
void RegisterFrameworkTemplates();

// Under the settings panel's card: one row per user setting, saved under its Id, and the
// button that opens the about window. panel is the settings panel's own object.
void BuildUserSettingsRows(engine::Transform& panel);

// Opens a group of the window manager, making its windows the first time.
void OpenFrameworkWindow(const char* group);

}  // namespace content
