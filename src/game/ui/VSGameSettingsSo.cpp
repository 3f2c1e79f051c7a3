#include "game/ui/VSGameSettingsSo.hpp"

#include <nlohmann/json.hpp>

#include "engine/JsonFields.hpp"

namespace vs {

void from_json(const nlohmann::json& j, VSGameSettingsSo& so) {
  engine::json::Required(j, "uiControllerTemplate", so.uiControllerTemplate.name,
                         engine::json::NonEmpty{});
}

}  // namespace vs
