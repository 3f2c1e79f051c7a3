#pragma once
// The game scene's look in one place: the palette, shared materials, the three colour shapes
// (sphere, triangular prism, cube) and small helpers for building parts of templates.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.hpp"
#include "engine/SceneObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/ui/WorldText.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace content::game {

// Lanes: x of lanes 0, 1, 2. The wrap-around tower move (lane 2 to lane 0) is just over the
// tower's jump distance, so that tower hops over the others.
inline constexpr float kLaneX[vs::kLaneCount] = {-2.6f, 0.0f, 2.6f};
inline constexpr float kPortalZ = 24.0f;  // where level objects come out
inline constexpr float kStoneZ = 26.0f;   // the backstop behind the portals
inline constexpr float kMountHeight = 1.15f;

namespace palette {
inline constexpr engine::Color kGround = engine::Color::FromRgb(0x6d9b4a);
inline constexpr engine::Color kTrack = engine::Color::FromRgb(0x4a4f5c);
inline constexpr engine::Color kLaneLine = engine::Color::FromRgb(0xe8ecf2);
inline constexpr engine::Color kKerb = engine::Color::FromRgb(0xc9ccd3);
inline constexpr engine::Color kStone = engine::Color::FromRgb(0x8a8478);
inline constexpr engine::Color kHull = engine::Color::FromRgb(0x3c4654);
inline constexpr engine::Color kTracks = engine::Color::FromRgb(0x22272f);
inline constexpr engine::Color kGold = engine::Color::FromRgb(0xffc21a);
inline constexpr engine::Color kSky = engine::Color::FromRgb(0x8fc7ef);
inline constexpr engine::Color kPanel = engine::Color::FromRgb(0x1c2740);
// The smaller line under a card's title (the Russian one).
inline constexpr engine::Color kSubtitle = engine::Color::FromRgb(0xaebfe0);
inline constexpr engine::Color kPanelLight = engine::Color::FromRgb(0x2c3b5e);
inline constexpr engine::Color kGreen = engine::Color::FromRgb(0x34c759);
inline constexpr engine::Color kOrange = engine::Color::FromRgb(0xff8a1f);
inline constexpr engine::Color kRedButton = engine::Color::FromRgb(0xe8453c);
inline constexpr engine::Color kGrey = engine::Color::FromRgb(0x7c8595);
inline constexpr engine::Color kWhite = engine::Color::White();
inline constexpr engine::Color kOutline = engine::Color::FromRgb(0x151b28);
}  // namespace palette

// One shared material per name: every wall of a colour draws with the same one.
std::shared_ptr<engine::Material> SharedMaterial(const std::string& name, engine::Color color,
                                                 bool unlit = false);
// The lane colour's material (walls, towers, portals).
std::shared_ptr<engine::Material> ColorMaterial(vs::VSColor color);
// A brighter, unlit version for shots and effects.
std::shared_ptr<engine::Material> GlowMaterial(vs::VSColor color);
// Marks the material as drawn with the dark outline (tanks and walls); returns it.
std::shared_ptr<engine::Material> WithOutline(std::shared_ptr<engine::Material> material);
// The lane colour with the outline, for walls and towers (portals keep the plain one).
std::shared_ptr<engine::Material> OutlinedColorMaterial(vs::VSColor color);

// A triangular prism along z: seen from behind or in front it is a triangle (the yellow shape).
std::shared_ptr<const engine::Mesh> PrismMesh();
// The colour's shape: sphere (circle, blue), prism (triangle, yellow), cube (square, red).
std::shared_ptr<const engine::Mesh> ShapeMesh(vs::VSColor color);

// One box of a merged mesh: its centre, size and turn, in the mesh's space.
struct BoxPart {
  engine::Vec3 centre;
  engine::Vec3 size{1, 1, 1};
  engine::Quat rotation = engine::Quat::Identity();
};
// Several boxes as one mesh (made once per name): one object to move instead of many.
std::shared_ptr<const engine::Mesh> MergedBoxes(const std::string& name,
                                                std::initializer_list<BoxPart> parts);
std::shared_ptr<const engine::Mesh> MergedBoxes(const std::string& name,
                                                const std::vector<BoxPart>& parts);

// A child showing a mesh, placed and scaled in its parent's space.
engine::SceneObject& Part(engine::Transform& parent, const std::string& name,
                          std::shared_ptr<const engine::Mesh> mesh, engine::Vec3 position,
                          engine::Vec3 scale, std::shared_ptr<engine::Material> material,
                          int sortingOrder = 0);
engine::SceneObject& Part(engine::Transform& parent, const std::string& name,
                          engine::PrimitiveType type, engine::Vec3 position, engine::Vec3 scale,
                          std::shared_ptr<engine::Material> material, int sortingOrder = 0);

// A text hanging over the object (hit points, a colour's symbol).
engine::ui::WorldText& Label3D(engine::SceneObject& o, const std::string& text, engine::Vec3 offset,
                               float characterSize, engine::Color color = engine::Color::White());

}  // namespace content::game
