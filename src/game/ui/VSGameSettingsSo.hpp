#pragma once
// The game's own settings asset ("VSGameSettings").
#include <nlohmann/json_fwd.hpp>

#include "engine/Engine.hpp"

namespace vs {

struct VSGameSettingsSo {
  engine::TemplateRef uiControllerTemplate;  // makes the VSUiController
};

void from_json(const nlohmann::json& j, VSGameSettingsSo& so);

}  // namespace vs
