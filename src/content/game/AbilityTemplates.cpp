/*
 * Builds the objects behind the walls' abilities and the mortars: healer and shield walls, the
 * abilities they use, the shell with its marker and blast, the jam sign, and the battery. The
 * templates refer to each other by name only: a wall names its ability, a mortar its shell and
 * marker, a shell its blast. RegisterAbilityTemplates must therefore have registered those names
 * before one is made from another. The battery is no template; BuildMortarBattery puts it straight
 * into a scene, together with the level event that refers to it.
 */
#include "content/game/AbilityTemplates.hpp"

#include <memory>
#include <string>
#include <vector>

#include "content/game/ClearAfter.hpp"
#include "content/game/GameLook.hpp"
#include "content/game/PopEffect.hpp"
#include "content/game/Spinner.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorMotion.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/MeshFilter.hpp"
#include "game/effects/VSParticle.hpp"
#include "game/mortars/VSMortal.hpp"
#include "game/mortars/VSMortalLevelEvent.hpp"
#include "game/mortars/VSMortalManager.hpp"
#include "game/tanks/VSBullet.hpp"
#include "game/walls/AbilityUseMagicHeal.hpp"
#include "game/walls/AbilityUseShield.hpp"
#include "game/walls/VSShield.hpp"
#include "game/walls/Wall.hpp"

namespace content::game {

namespace {

using namespace engine;

constexpr Color kHealGreen = Color::FromRgb(0x3cff7a);
constexpr Color kMortarIron = Color::FromRgb(0x2b2f36);
constexpr Color kMarkerRed = Color::FromRgb(0xff3b30);

// The wall's animator, with its motions played on the coloured body (the wall moves itself).
void AnimateWallBody(SceneObject& root) {
  // Call this after BuildBaseWall, since the body is looked up by name under the root. Without a
  // "Body" no target is set here.
  root.AddComponent<Animator>();
  auto* motion = root.AddComponent<AnimatorMotion>();
  motion->MapDefaults();
  if (Transform* body = root.GetTransform().Find("Body")) motion->SetTarget(body->Owner());
}

// ---- healers ---------------------------------------------------------------------------------

// A green cross on a staff over the wall: a healer reads as one before it casts.
void BuildHealerWall(SceneObject& root, const char* base, const char* ability) {
  BuildBaseWall(root, base);
  AnimateWallBody(root);
  const auto green = SharedMaterial("Healer cross", kHealGreen, true);
  SceneObject& crest = root.CreateChild("Crest");
  // The crest stands off centre at x -0.75, and its parts are placed from there. The staff is
  // centred at 1.3 and 1.3 high, so it ends at 1.95, inside the cross, whose upright starts at
  // 1.84.
  crest.GetTransform().SetLocalPosition({-0.75f, 0, 0});
  Part(crest.GetTransform(), "Staff", PrimitiveType::Box, {0, 1.3f, 0}, {0.08f, 1.3f, 0.08f},
       SharedMaterial("Healer staff", Color::FromRgb(0x8a5a2b)));
  Part(crest.GetTransform(), "Upright", PrimitiveType::Box, {0, 2.05f, 0}, {0.14f, 0.42f, 0.14f},
       green);
  Part(crest.GetTransform(), "Bar", PrimitiveType::Box, {0, 2.05f, 0}, {0.42f, 0.14f, 0.14f},
       green);
  root.GetComponent<vs::Wall>()->ability = {ability};
}

// The cast: a green ring round the wall's foot and a crown of sparks, shown while it casts.
void BuildHealAbility(SceneObject& root, float speedUse, int sizeHeal) {
  auto* heal = root.AddComponent<vs::AbilityUseMagicHeal>();
  heal->speedUse = speedUse;
  heal->sizeHeal = sizeHeal;
  SceneObject& glow = root.CreateChild("Glow");
  Transform& g = glow.GetTransform();
  const auto green = SharedMaterial("Heal glow", kHealGreen, true);
  Part(g, "Ring", PrimitiveType::Cylinder, {0, 0.05f, 0}, {3.0f, 0.03f, 3.0f},
       SharedMaterial("Heal ring", Color::Lerp(kHealGreen, Color::White(), 0.3f), true));
  SceneObject& crown = glow.CreateChild("Crown");
  crown.AddComponent<Spinner>()->degreesPerSecond = {0, 220, 0};
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 60.0f;
    SceneObject& spark =
        Part(crown.GetTransform(), "Spark", PrimitiveType::Box, {}, {0.2f, 0.2f, 0.2f}, green);
    // The spark's offset is turned about the upright axis, which keeps height 1.9 and radius 1.25
    // while the angle goes up by 60 degrees. The fourth spark, at 180 degrees, lands at {0, 1.9,
    // -1.25}.
    spark.GetTransform().SetLocalPosition(Quat::Euler(0, a, 0) * Vec3{0, 1.9f, 1.25f});
    spark.GetTransform().SetLocalRotation(Quat::Euler(45, a, 45));
  }
  auto* pop = glow.AddComponent<PopEffect>();
  pop->fromScale = {0.5f, 0.5f, 0.5f};
  pop->toScale = {1, 1, 1};
  pop->seconds = 0.3f;
  // The glow grows to full size in 0.3 seconds and must then stay, since it is shown for as long
  // as the cast lasts.
  pop->hideAtEnd = false;
  glow.SetActive(false);
  heal->glow = &glow;
}

// ---- shields ---------------------------------------------------------------------------------

// A plate on the face the tanks see, a little wider than the wall, in the wall's colour once
// its ability starts; under it the six fragments it breaks into.
void BuildShieldWall(SceneObject& root, const char* base, float width, float height) {
  BuildBaseWall(root, base);
  AnimateWallBody(root);
  SceneObject& shield = root.CreateChild("Shield");
  Transform& s = shield.GetTransform();
  const float front = 0.75f;
  Part(s, "Renderer", PrimitiveType::Box, {0, height * 0.5f, front},
       {width + 0.3f, height + 0.2f, 0.12f},
       SharedMaterial("Shield plain", Color::FromRgb(0xdfe6f0), true));
  // A bright rim and studs at the corners: a shield reads as one in any colour.
  const auto stud = SharedMaterial("Shield stud", Color::FromRgb(0xf4f6fa), true);
  // The rim is 0.12 bigger than the plate, so its bars frame the plate instead of covering it. For
  // width 2.1 the plate ends 1.2 from the middle and the side bars run from 1.21 to 1.31.
  const float w = width + 0.42f, ht = height + 0.32f;
  // The mesh name includes the base wall's name, because the rims of the two wall sizes are
  // different meshes and should not share one name.
  Part(s, "Rim",
       MergedBoxes(std::string("Shield rim ") + base,
                   {{{0, height * 0.5f - ht * 0.5f, 0}, {w, 0.1f, 0.16f}},
                    {{0, height * 0.5f + ht * 0.5f, 0}, {w, 0.1f, 0.16f}},
                    {{-w * 0.5f, height * 0.5f, 0}, {0.1f, ht, 0.16f}},
                    {{w * 0.5f, height * 0.5f, 0}, {0.1f, ht, 0.16f}}}),
       {0, 0, front + 0.02f}, {1, 1, 1}, stud);
  for (float x : {-0.5f, 0.5f})
    for (float y : {0.2f, 0.85f})
      Part(s, "Stud", PrimitiveType::Sphere, {x * width, y * height, front + 0.08f},
           {0.2f, 0.2f, 0.12f}, stud);
  const std::vector<std::shared_ptr<const Mesh>> shapes = {
      Mesh::Primitive(PrimitiveType::Box), PrismMesh(), Mesh::Primitive(PrimitiveType::Sphere)};
  for (int i = 0; i < 6; ++i) {
    // Two rows of three: i % 3 picks the column, and the first three form the lower row. With
    // width 2.1 and height 1.7 the last fragment lies at x 0.69, y 1.28.
    const float x = (static_cast<float>(i % 3) - 1.0f) * width * 0.33f;
    const float y = (i < 3 ? 0.3f : 0.75f) * height;
    SceneObject& piece =
        Part(s, "Fragment", PrimitiveType::Box, {x, y, front}, {0.5f, 0.45f, 0.12f}, stud);
    auto* body = piece.AddComponent<Rigidbody>();
    body->mass = 1;
    body->useGravity = false;
    auto* fragment = piece.AddComponent<vs::VSShield>();
    fragment->mesh = piece.GetComponent<MeshFilter>();
    fragment->randomMesh = shapes;
    piece.SetActive(false);
  }
  root.GetComponent<vs::Wall>()->ability = {abilityTemplates::kAbilityShield};
}

// ---- the mortar battery ----------------------------------------------------------------------

void BuildShell(SceneObject& root) {
  root.AddComponent<SphereCollider>(0.35f, Vec3{}, true);
  auto* shell = root.AddComponent<vs::VSBullet>();
  shell->speed = 0.32f;
  shell->particleExplosion = {abilityTemplates::kMortarBlast};
  Part(root.GetTransform(), "Casing", PrimitiveType::Sphere, {}, {0.55f, 0.55f, 0.55f},
       SharedMaterial("Mortar casing", kMortarIron));
  SceneObject& fuse =
      Part(root.GetTransform(), "Fuse", PrimitiveType::Sphere, {0, 0.3f, 0}, {0.22f, 0.22f, 0.22f},
           SharedMaterial("Mortar fuse", palette::kOrange, true));
  shell->particleMissile = &fuse;
}

// A red target on the ground: two rings and a cross, where a shell will land.
void BuildMarker(SceneObject& root) {
  root.SetTag("Marker");
  root.AddComponent<SphereCollider>(0.55f, Vec3{0, 0.3f, 0}, true);
  const auto red = SharedMaterial("Marker red", kMarkerRed, true);
  Transform& t = root.GetTransform();
  // The layers rise from 0.03 to 0.04 to 0.06, so that faces of different colours do not lie in
  // one plane and flicker. The light disc covers the middle of the red one and leaves a red ring
  // 0.2 wide.
  Part(t, "Outer", PrimitiveType::Cylinder, {0, 0.03f, 0}, {1.5f, 0.02f, 1.5f}, red, -1);
  Part(t, "Inner", PrimitiveType::Cylinder, {0, 0.04f, 0}, {1.1f, 0.02f, 1.1f},
       SharedMaterial("Marker light", Color::FromRgb(0xffd6d3), true), -1);
  Part(t, "Bar", PrimitiveType::Box, {0, 0.06f, 0}, {1.3f, 0.02f, 0.16f}, red, -1);
  Part(t, "Cross", PrimitiveType::Box, {0, 0.06f, 0}, {0.16f, 0.02f, 1.3f}, red, -1);
  SceneObject& pulse = root.CreateChild("Pulse");
  pulse.AddComponent<Spinner>()->degreesPerSecond = {0, 90, 0};
}

void BuildBlast(SceneObject& root) {
  SceneObject& ball = Part(root.GetTransform(), "Fire", PrimitiveType::Sphere, {0, 0.4f, 0},
                           {0.6f, 0.6f, 0.6f}, SharedMaterial("Blast", palette::kOrange, true));
  auto* pop = ball.AddComponent<PopEffect>();
  pop->fromScale = {0.3f, 0.3f, 0.3f};
  pop->toScale = {2.4f, 1.6f, 2.4f};
  // The times are nested: the fireball has grown after 0.35 seconds, the particle's life is 0.6
  // and the clearing is set to 1.0, so the growth is not cut short.
  pop->seconds = 0.35f;
  root.AddComponent<vs::VSParticle>()->TimeLife = 0.6f;
  root.AddComponent<ClearAfter>()->seconds = 1.0f;
}

// Grey smoke turning over the jammed tank, and a crossed-out bolt: its gun is silent.
void BuildJam(SceneObject& root) {
  SceneObject& smoke = root.CreateChild("Smoke");
  smoke.GetTransform().SetLocalPosition({0, 2.6f, 0});
  smoke.AddComponent<Spinner>()->degreesPerSecond = {0, 160, 0};
  const auto grey = SharedMaterial("Jam smoke", Color::FromRgb(0x9aa0a8), true);
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) * 72.0f;
    Part(smoke.GetTransform(), "Puff", PrimitiveType::Sphere,
         Quat::Euler(0, a, 0) * Vec3{0, 0, 0.8f}, {0.55f, 0.45f, 0.55f}, grey);
  }
  // The sign hangs on the root, not on the turning smoke, so it does not turn with it.
  Label3D(root, "\u26A1\u20E0", {0, 3.4f, 0}, 0.6f, Color::FromRgb(0xffd0c8));
}

// A squat iron mortar on a wheeled carriage, barrel up towards the track.
SceneObject& BuildMortar(Transform& battery, float x) {
  SceneObject& root = battery.Owner().CreateChild("Mortar");
  root.GetTransform().SetLocalPosition({x, 0, 0});
  // The drawn parts sit under their own child, which is the motion's target, while the muzzle
  // hangs on the root; the motion can then move the picture without moving the point shells come
  // from.
  SceneObject& visual = root.CreateChild("visual");
  Transform& v = visual.GetTransform();
  const auto iron = SharedMaterial("Mortar iron", kMortarIron);
  const auto wood = SharedMaterial("Mortar carriage", Color::FromRgb(0x7a4b25));
  Part(v, "Carriage", PrimitiveType::Box, {0, 0.35f, 0}, {0.9f, 0.3f, 1.1f}, wood);
  // The cylinder's axis is upright, so each wheel is tipped 90 degrees about z to put its axle
  // across the carriage.
  for (float wx : {-0.52f, 0.52f})
    Part(v, "Wheel", PrimitiveType::Cylinder, {wx, 0.35f, 0}, {0.6f, 0.06f, 0.6f}, iron)
        .GetTransform()
        .SetLocalRotation(Quat::Euler(0, 0, 90));
  SceneObject& barrel =
      Part(v, "Barrel", PrimitiveType::Cylinder, {0, 0.95f, 0.15f}, {0.55f, 0.45f, 0.55f}, iron);
  // The barrel leans 35 degrees towards +z, and the muzzle lies on its axis: from the barrel's
  // centre it is 0.5 up and 0.35 forward, a slope of 0.7, the tangent of 35 degrees. If the tilt
  // changes, the muzzle has to move with it.
  barrel.GetTransform().SetLocalRotation(Quat::Euler(35, 0, 0));
  SceneObject& muzzle = root.CreateChild("Muzzle");
  muzzle.GetTransform().SetLocalPosition({0, 1.45f, 0.5f});
  auto* animator = root.AddComponent<Animator>();
  auto* motion = root.AddComponent<AnimatorMotion>();
  motion->MapDefaults();
  motion->SetTarget(visual);
  auto* mortal = root.AddComponent<vs::VSMortal>();
  mortal->pointSpawnBullet = &muzzle;
  mortal->bulletTemplate = {abilityTemplates::kMortarShell};
  mortal->animator = animator;
  mortal->markerTemplate = {abilityTemplates::kMortarMarker};
  mortal->markerType = vs::VSMortal::MarkerType::Label;
  // The lanes from just before the tanks to mid-track.
  mortal->minSpawnPositions = {-3.2f, 0, 1.5f};
  mortal->maxSpawnPositions = {3.2f, 0, 14.0f};
  return root;
}

}  // namespace

void RegisterAbilityTemplates(TemplateRegistrar registrar) {
  registrar(abilityTemplates::kWallHealer8, [](SceneObject& root) {
    BuildHealerWall(root, "VS.Wall.8", abilityTemplates::kAbilityHeal);
  });
  registrar(abilityTemplates::kWallHealer12, [](SceneObject& root) {
    BuildHealerWall(root, "VS.Wall.12", abilityTemplates::kAbilityHealStrong);
  });
  registrar(abilityTemplates::kWallShield12,
            [](SceneObject& root) { BuildShieldWall(root, "VS.Wall.12", 2.1f, 1.7f); });
  registrar(abilityTemplates::kWallShield20,
            [](SceneObject& root) { BuildShieldWall(root, "VS.Wall.20", 2.2f, 2.0f); });
  registrar(abilityTemplates::kAbilityHeal,
            [](SceneObject& root) { BuildHealAbility(root, 4, 1); });
  registrar(abilityTemplates::kAbilityHealStrong,
            [](SceneObject& root) { BuildHealAbility(root, 3, 2); });
  registrar(abilityTemplates::kAbilityShield,
            [](SceneObject& root) { root.AddComponent<vs::AbilityUseShield>()->minHeals = 2; });
  registrar(abilityTemplates::kMortarShell, &BuildShell);
  registrar(abilityTemplates::kMortarMarker, &BuildMarker);
  registrar(abilityTemplates::kMortarBlast, &BuildBlast);
  registrar(abilityTemplates::kMortarJam, &BuildJam);
}

void BuildMortarBattery(Scene& s) {
  // Parked far behind the backstop on the left, facing the tanks; it rolls in beside the track.
  SceneObject& root = s.CreateObject("MortarBattery");
  // The barrels lean towards local +z, so the half turn points them at lower z, where the tanks
  // are.
  root.GetTransform().SetPositionAndRotation({-5.4f, 0, 52}, Quat::Euler(0, 180, 0));
  auto* battery = root.AddComponent<vs::VSMortalManager>();
  battery->speed = 4;
  battery->shotPos = {-5.4f, 0, 17};
  // The end is the parking place set above, so a change to one has to be made in both. All three
  // points share x -5.4, which makes the way to shotPos a straight run of 35.
  battery->endPos = {-5.4f, 0, 52};
  // The offsets go in as the battery's local x, so the mortars stand side by side. As the battery
  // is turned round, the one at -1.3 ends up at world x -4.1, the nearest to the lanes.
  for (float z : {-1.3f, 0.0f, 1.3f})
    battery->mortals.emplace_back(BuildMortar(root.GetTransform(), z).GetComponent<vs::VSMortal>());
  // The event is an object of its own and reaches the battery by reference, so the battery has to
  // be built first.
  auto* event = s.CreateObject("MortarLevelEvent").AddComponent<vs::VSMortalLevelEvent>();
  event->battery = battery;
  event->jamTemplate = {abilityTemplates::kMortarJam};
}

}  // namespace content::game
