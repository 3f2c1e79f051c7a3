#pragma once
// The framework's settings singleton. For now it carries what start-up needs: the settings
// asset (empty until loaded) and the flag the splash raises once it is on screen.
#include <string_view>

#include "core/TovuSingleton.hpp"

namespace tovu {

// The framework settings asset ("TovuGameSettings" in the resources folder).
struct TovuGameSettingsSo {
  static constexpr std::string_view SplashScreenSceneName = "[Tovu]SplashScreen";
};

class TovuGameSettings : public TovuSingleton<TovuGameSettings> {
 public:
  // Kept by the engine's resources for the run; not owned here. Null until loaded.
  TovuGameSettingsSo* tovuGameSettingsSo = nullptr;
  bool splashScreenLoaded = false;
};

}  // namespace tovu
