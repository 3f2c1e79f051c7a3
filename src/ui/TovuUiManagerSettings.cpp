#include "ui/TovuUiManagerSettings.hpp"

#include "engine/JsonFields.hpp"

namespace tovu {

void from_json(const nlohmann::json& j, TovuUiManagerSettings& settings) {
  engine::json::Required(j, "mainCanvas", settings.mainCanvas.name);
  settings.mainCanvas.origin = engine::json::CurrentPlace("mainCanvas");
  engine::json::Optional(j, "groups", settings.groups);
}

}  // namespace tovu
