/*
 * Creates the user settings singleton and, on its Start, loads the asset and has each setting
 * restore its saved state. Without an asset it logs a line and leaves gameSettingsSo null, which
 * other users must check for.
 */
#include "settings/TovuUsesGameSettings.hpp"

#include "engine/Resources.hpp"

namespace tovu {

void TovuUsesGameSettings::SubsystemRegistration() {
  TovuLog::Log("TovuUsesGameSettings", "SubsystemRegistration");
}

void TovuUsesGameSettings::Initialize() {
  InstantiateSingleton(true);
  engine::Log::Info("Init user settings");
}

void TovuUsesGameSettings::InitSetup() {
  if (!gameSettingsSo) return;
  // Goes through SetState, so listeners of StateChange must be added before this to hear the
  // restored value.
  for (const auto& setup : gameSettingsSo->setups) setup->InitSetup();
}

void TovuUsesGameSettings::Start() {
  TovuSingleton::Start();
  // A malformed file is reported by the loader with the file and the field.
  if (engine::Resources::Exists(TovuUserGameSettingsSo::AssetName))
    gameSettingsSo =
        engine::Resources::Load<TovuUserGameSettingsSo>(TovuUserGameSettingsSo::AssetName);
  if (!gameSettingsSo) {
    engine::Log::Info("TovuUsesGameSettings:TovuUserSettings Not Loaded == null");
    return;
  }
  InitSetup();
}

}  // namespace tovu
