#pragma once
// Start-up entry that builds the UI controller from the game settings' template once the
// settings asset is loaded (the loader runs it with the last-priority systems).
namespace vs {

class VSUiController;

class VSUiLoader {
 public:
  static void SubsystemRegistration();
  // The loader's last-priority entry: makes the controller and calls its Init. Null (and an
  // error line) when the settings asset or its template is missing.
  static VSUiController* Initialize();
};

}  // namespace vs
