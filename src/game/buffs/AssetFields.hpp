#pragma once
// Authored looks of buff and upgrade assets: a colour becomes a material, an icon names one of
// the sprites drawn in code. A bad value is a field error naming the field.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/render/Material.hpp"
#include "engine/ui/Sprite.hpp"

namespace vs::asset_fields {

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB". Absent keeps out as it is.
void OptionalMaterial(const nlohmann::json& j, std::string_view field,
                      std::shared_ptr<engine::Material>& out);
// "White", "Circle", "RoundedRect", "Ring", "Arrow" or "Star". Absent keeps out as it is.
void OptionalSprite(const nlohmann::json& j, std::string_view field,
                    std::shared_ptr<engine::ui::Sprite>& out);

}  // namespace vs::asset_fields
