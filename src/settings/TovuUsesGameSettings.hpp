#pragma once
// Loads the user's on/off settings at start-up: each reads its saved state, saves it back and
// tells its listeners once.
#include "core/TovuSingleton.hpp"
#include "settings/TovuUserGameSettingsSo.hpp"

namespace tovu {

class TovuUsesGameSettings : public TovuSingleton<TovuUsesGameSettings> {
 public:
  TovuUserGameSettingsSo* gameSettingsSo = nullptr;

  // Start-up hook: writes its line; the loader's first-priority entry is Initialize.
  static void SubsystemRegistration();
  static void Initialize();

  void InitSetup();
  void Start() override;
};

}  // namespace tovu
