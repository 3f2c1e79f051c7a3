#pragma once
// Holds the game's settings asset for the run; loads it on its first frame.
#include "core/TovuSingleton.hpp"
#include "game/ui/VSGameSettingsSo.hpp"

namespace vs {

class VSGameSettings : public tovu::TovuSingleton<VSGameSettings> {
 public:
  static constexpr const char* AssetName = "VSGameSettings";

  // Shared with Resources for the run; null until loaded or when the asset is missing.
  VSGameSettingsSo* vsGameSettingsSo = nullptr;

  // Start-up: logs, and names what the loader's normal-priority list runs (Initialize).
  static void SubsystemRegistration();
  // The loader's entry: makes the singleton under the singleton root.
  static void Initialize();

  void Start() override;
};

}  // namespace vs
