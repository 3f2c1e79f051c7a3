#pragma once
// The walls with abilities (healers and shielded walls), their ability templates, and the
// mortar battery with its shells, target markers, blasts and the smoke over a jammed tank.
#include <string>
#include <string_view>

#include "engine/Engine.hpp"

namespace engine {
class Scene;
}

namespace content::game {

namespace abilityTemplates {
inline constexpr const char* kWallHealer8 = "VS.Wall.Healer.8";
inline constexpr const char* kWallHealer12 = "VS.Wall.Healer.12";
inline constexpr const char* kWallShield12 = "VS.Wall.Shield.12";
inline constexpr const char* kWallShield20 = "VS.Wall.Shield.20";
inline constexpr const char* kAbilityHeal = "VS.Ability.Heal";
inline constexpr const char* kAbilityHealStrong = "VS.Ability.HealStrong";
inline constexpr const char* kAbilityShield = "VS.Ability.Shield";
inline constexpr const char* kMortarShell = "VS.Mortar.Shell";
inline constexpr const char* kMortarMarker = "VS.Mortar.Marker";
inline constexpr const char* kMortarBlast = "VS.Mortar.Blast";
inline constexpr const char* kMortarJam = "VS.Mortar.Jam";
}  // namespace abilityTemplates

using TemplateRegistrar = void (*)(const std::string& name, engine::TemplateBuilder builder);

// The plain wall of that template name (GameTemplates.cpp), for walls built on it.
void BuildBaseWall(engine::SceneObject& root, std::string_view wallName);
// Registers the templates above through the game's registrar.
void RegisterAbilityTemplates(TemplateRegistrar registrar);
// The battery beside the track, parked beyond the portals, and what starts it in a level.
void BuildMortarBattery(engine::Scene& s);

}  // namespace content::game
