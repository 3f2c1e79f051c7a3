#include "game/ui/VSGameSettingsSo.hpp"

#include <nlohmann/json.hpp>  // IWYU pragma: keep (iwyu takes json_fwd.hpp for enough)

#include "engine/JsonFields.hpp"

namespace vs {

void from_json(const nlohmann::json& j, VSGameSettingsSo& so) {
  engine::json::Required(j, "uiControllerTemplate", so.uiControllerTemplate.name,
                         engine::json::NonEmpty{});
  so.uiControllerTemplate.origin = engine::json::CurrentPlace("uiControllerTemplate");
}

}  // namespace vs
