#include "game/ui/VSGameSettings.hpp"

#include "core/TovuLog.hpp"
#include "engine/Resources.hpp"

namespace vs {

void VSGameSettings::SubsystemRegistration() {
  // The loader's normal-priority list runs Initialize (added by the composition root).
  tovu::TovuLog::Log("VSGameSettings", "SubsystemRegistration");
}

void VSGameSettings::Initialize() { InstantiateSingleton(true); }

void VSGameSettings::Start() {
  TovuSingleton::Start();
  vsGameSettingsSo = engine::Resources::Load<VSGameSettingsSo>(AssetName);
  if (!vsGameSettingsSo)
    tovu::TovuLog::LogError("VSGameSettings", "VSGameSettings Not Loaded == null");
}

}  // namespace vs
