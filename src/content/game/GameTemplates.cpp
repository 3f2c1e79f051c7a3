// The game's templates: what an editor would hold as prefabs, built in code.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/game/AbilityTemplates.hpp"
#include "content/game/BuffCellLook.hpp"
#include "content/game/BurstOnStart.hpp"
#include "content/game/DamageLabelTint.hpp"
#include "content/game/GameLook.hpp"
#include "content/game/GameScene.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/PopEffect.hpp"
#include "content/game/Spinner.hpp"
#include "content/game/UpgradeRowLook.hpp"
#include "content/game/WallNumberSpacing.hpp"
#include "engine/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSBuffUI.hpp"
#include "game/effects/VSParticle.hpp"
#include "game/gameplay/VSPlayerTankInputSystem.hpp"
#include "game/tanks/Explosion.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/tanks/Tower.hpp"
#include "game/tanks/VSFire.hpp"
#include "game/ui/VSUiController.hpp"
#include "game/upgrades/UpgradeUI.hpp"
#include "game/walls/Buff.hpp"
#include "game/walls/Coin.hpp"
#include "game/walls/VSDamageText.hpp"
#include "game/walls/VSPortalObject.hpp"
#include "game/walls/VSWall.hpp"
#include "game/walls/Wall.hpp"

namespace content {

namespace {

using namespace engine;
using namespace engine::ui;
using namespace content::game;
using vs::VSColor;

// The order matters beyond this table: shot effects and tower templates are indexed by it, and
// BuildPortal takes index 0 as blue, 1 as yellow and the rest as red. Reordering the colours here
// means changing that choice too.
constexpr VSColor kColors[vs::kLaneCount] = {VSColor::Blue, VSColor::Yellow, VSColor::Red};

// A material name stands for one colour throughout: "Coin face", for one, is gold both on the coin
// and in its burst. Give a new colour a new name.
std::shared_ptr<Material> Solid(const char* name, Color c) { return SharedMaterial(name, c); }
std::shared_ptr<Material> Bright(const char* name, Color c) {
  return SharedMaterial(name, c, true);
}
// Outlined: tanks and walls stand out from the track.
std::shared_ptr<Material> Edged(const char* name, Color c) {
  // Edged names are kept apart from the names passed to Solid and Bright, so outlined and plain
  // looks are not asked for under one name.
  return WithOutline(SharedMaterial(name, c));
}

// A short-lived effect object that switches itself off after that long.
void LivesFor(SceneObject& effect, float seconds) {
  effect.AddComponent<vs::VSParticle>()->TimeLife = seconds;
}

// ---- tanks and towers ---------------------------------------------------------------------

void BuildTank(SceneObject& root) {
  // The tank stands on its origin: the collider is 2.6 high and centred at 1.3, so it runs from 0
  // to 2.6 and the parts below are placed upwards from the ground.
  root.SetTag("Tank");
  root.SetLayer(kTankLayer);
  // Tall enough that a press on the tower picks the tank too.
  root.AddComponent<BoxCollider>(Vec3{2.1f, 2.6f, 2.2f}, Vec3{0, 1.3f, 0});
  Transform& t = root.GetTransform();
  // The hull's outlined material is its own: the tank hands "Tank hull" to its shots.
  Part(t, "Hull", PrimitiveType::Box, {0, 0.62f, 0}, {1.7f, 0.5f, 1.9f},
       Edged("Tank hull edged", palette::kHull));
  Part(t, "Glacis", PrimitiveType::Box, {0, 0.9f, 0}, {1.35f, 0.12f, 1.5f},
       Edged("Tank deck", Color::FromRgb(0x566273)));
  for (float x : {-0.88f, 0.88f}) {
    Part(t, "Track", PrimitiveType::Box, {x, 0.32f, 0}, {0.42f, 0.56f, 2.15f},
         Edged("Tank tracks", palette::kTracks));
    // The wheel is thin along y; the quarter turn about z points that thin side across the tank,
    // so the wheel stands on its rim.
    for (float z : {-0.7f, 0.0f, 0.7f})
      Part(t, "Wheel", PrimitiveType::Cylinder, {x * 1.14f, 0.32f, z}, {0.36f, 0.05f, 0.36f},
           Solid("Tank wheel", palette::kGrey))
          .GetTransform()
          .SetLocalRotation(Quat::Euler(0, 0, 90));
  }
  Part(t, "Ring", PrimitiveType::Cylinder, {0, 1.02f, 0}, {1.05f, 0.06f, 1.05f},
       Solid("Tank ring", palette::kTracks));
  // The tank comes without a tower. The mount is a bare child at the height where a tower belongs,
  // and Tanks keeps a pointer to it; towers are templates of their own.
  SceneObject& mount = root.CreateChild("TowerMount");
  mount.GetTransform().SetLocalPosition({0, kMountHeight, 0});
  auto* tank = root.AddComponent<vs::Tanks>();
  tank->myTower = &mount;
  // Only a template name is stored. RegisterGameTemplates registers BuildShot under the same
  // constant, so the two must stay in step.
  tank->fireTemplate = {templates::kShot};
  tank->material = Solid("Tank hull", palette::kHull);
}

// One builder serves each tower template; the colour picks the materials, the emblem's mesh and
// the glyph. Part positions are relative to the tower's own root, not to the tank.
void BuildTower(SceneObject& root, VSColor color) {
  Transform& t = root.GetTransform();
  auto* tower = root.AddComponent<vs::Tower>();
  tower->color = color;
  // A hop over the other tanks when it goes round from one end to the other.
  tower->heightY = AnimationCurve{{0, 0, 0, 0}, {0.45f, 2.4f, 0, 0}, {0.9f, 0, 0, 0}};
  // Smoothing comes after the three keys are in place, since it works on the keys the curve holds.
  // The height goes from 0 up to 2.4 at time 0.45 and back to 0 at 0.9.
  tower->heightY.SmoothTangents();

  // The glowing disc is 1.45 across against the body's 0.95, so when switched on it shows as a
  // ring around the tower's foot. It starts off, and the tower holds it as particleState.
  SceneObject& ready = Part(t, "Ready", PrimitiveType::Cylinder, {0, -0.05f, 0},
                            {1.45f, 0.02f, 1.45f}, GlowMaterial(color));
  ready.SetActive(false);
  tower->particleState = &ready;

  SceneObject& body = Part(t, "Body", PrimitiveType::Cylinder, {0, 0.3f, 0}, {0.95f, 0.3f, 0.95f},
                           OutlinedColorMaterial(color));
  tower->renderer = body.GetComponent<MeshRenderer>();
  SceneObject& gun = Part(t, "Gun", PrimitiveType::Box, {0, 0.38f, 0.62f}, {0.24f, 0.24f, 1.0f},
                          OutlinedColorMaterial(color));
  tower->gunRenderer = gun.GetComponent<MeshRenderer>();
  SceneObject& muzzle = root.CreateChild("Muzzle");
  // The gun is 1.0 long and centred at z 0.62, so it ends at 1.12. The muzzle lies 0.08 beyond
  // that at the gun's own height, which starts shots clear of the barrel; move it when the gun's
  // length changes.
  muzzle.GetTransform().SetLocalPosition({0, 0.38f, 1.2f});
  tower->pointShot = &muzzle;
  // The colour's shape on top, and its glyph over it: the tower reads without its colour.
  Part(t, "Emblem", ShapeMesh(color), {0, 0.82f, 0}, {0.42f, 0.42f, 0.42f}, GlowMaterial(color));
  Label3D(root, std::string(vs::VSColorSymbolGlyph(color)), {0, 1.75f, 0}, 0.55f);
}

// ---- the projectile -------------------------------------------------------------------------

void BuildShot(SceneObject& root) {
  root.SetTag("Fire");
  root.SetLayer(kShotLayer);
  root.AddComponent<SphereCollider>(0.3f, Vec3{}, true);
  root.AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveType::Sphere));
  root.AddComponent<MeshRenderer>();
  auto* fire = root.AddComponent<vs::VSFire>();
  const Vec3 sizes[vs::kLaneCount] = {
      {0.5f, 0.5f, 0.5f}, {0.62f, 0.62f, 0.45f}, {0.46f, 0.46f, 0.46f}};
  for (int c = 0; c < vs::kLaneCount; ++c) {
    SceneObject& effect =
        Part(root.GetTransform(), "Effect " + std::string(vs::VSColorName(kColors[c])),
             ShapeMesh(kColors[c]), {}, sizes[c], GlowMaterial(kColors[c]));
    effect.SetActive(false);
    fire->particel[static_cast<std::size_t>(c)] = &effect;
  }
}

// ---- walls ------------------------------------------------------------------------------------

struct WallKind {
  // Used as the template's name, as the key BuildBaseWall searches by, and as a suffix that keeps
  // each kind's merged meshes apart.
  const char* name;
  // Starting hit points, and the number first written on the wall's face.
  int heals;
  // Full width, height and depth. The wall stands on its origin, so its middle is at half the
  // height.
  Vec3 size;
  float numberSize;
};
// Each row becomes a template in RegisterGameTemplates and can also be built through
// BuildBaseWall. The registered builders keep references to these rows, so the table has to live
// as long as they do.
constexpr WallKind kWalls[] = {
    {templates::kWall3, 3, {1.5f, 1.0f, 0.6f}, 0.85f},
    {templates::kWall5, 5, {1.8f, 1.25f, 0.7f}, 0.95f},
    {templates::kWall8, 8, {2.0f, 1.45f, 0.8f}, 1.05f},
    {templates::kWall12, 12, {2.1f, 1.7f, 0.9f}, 1.15f},
    {templates::kWall20, 20, {2.2f, 2.0f, 1.0f}, 1.25f},
};

// A hit's sparks flash briefly; the wall would otherwise keep them for its whole effect time.
constexpr float kSparkSeconds = 0.45f;

void BuildWall(SceneObject& root, const WallKind& kind) {
  root.SetTag("Wall");
  const Vec3 s = kind.size;
  root.AddComponent<BoxCollider>(s, Vec3{0, s.y * 0.5f, 0}, true);
  root.AddComponent<vs::VSWall>();
  Transform& t = root.GetTransform();
  // Few parts: a wall moves every frame, and so does everything under it.
  SceneObject& body = Part(t, "Body", PrimitiveType::Box, {0, s.y * 0.5f, 0}, s,
                           OutlinedColorMaterial(VSColor::Blue));
  // A stone coping and footing frame the coloured blocks.
  Part(t, "Frame",
       MergedBoxes(std::string("Wall frame ") + kind.name,
                   {{{0, s.y + 0.06f, 0}, {s.x + 0.12f, 0.12f, s.z + 0.12f}},
                    {{0, 0.06f, 0}, {s.x + 0.1f, 0.12f, s.z + 0.1f}}}),
       {}, {1, 1, 1}, Edged("Wall stone", Color::FromRgb(0xd9d4c7)));

  auto* wall = root.AddComponent<vs::Wall>();
  wall->defaultHeals = kind.heals;
  // Grown by heals, a wall stays inside its lane (its frame a hand's width short of the next).
  wall->maxGrowth = (kLaneX[1] - kLaneX[0] - 0.2f) / (s.x + 0.12f);
  wall->renderer = body.GetComponent<MeshRenderer>();
  wall->blueMaterial = OutlinedColorMaterial(VSColor::Blue);
  wall->yellowMaterial = OutlinedColorMaterial(VSColor::Yellow);
  wall->redMaterial = OutlinedColorMaterial(VSColor::Red);
  // The number sits on the face the tanks see; the colour's glyph rides on top.
  wall->textHeals = &Label3D(root, std::to_string(kind.heals), {0, s.y * 0.5f, 0}, kind.numberSize);
  // Lifted above a wall close in front of it while they overlap (WallNumberSpacing).
  root.AddComponent<WallNumberBase>()->height = s.y * 0.5f;
  wall->textSymbol = &Label3D(root, "", {0, s.y + 0.55f, 0}, 0.6f);
  wall->decalTemplate = {templates::kDecal};
  wall->particleDestroy = {templates::kWallBurst};
  wall->textDamage = {templates::kDamageLabel};

  // Local +z faces the tanks (the wall comes out of its portal turned round).
  const float front = s.z * 0.5f + 0.12f;
  const Quat turned = Quat::Euler(45, 45, 0);
  SceneObject& damage =
      Part(t, "Damage",
           MergedBoxes(std::string("Wall sparks ") + kind.name,
                       {{{-0.45f * s.x, s.y * 0.35f, front}, {0.16f, 0.16f, 0.16f}, turned},
                        {{0, s.y * 0.58f, front}, {0.16f, 0.16f, 0.16f}, turned},
                        {{0.45f * s.x, s.y * 0.8f, front}, {0.16f, 0.16f, 0.16f}, turned}}),
           {}, {1, 1, 1}, Bright("Spark", Color::FromRgb(0xfff1c2)));
  damage.SetActive(false);
  LivesFor(damage, kSparkSeconds);
  wall->particleDamage = &damage;
  const float hx = 0.5f * s.x, hy = s.y + 0.3f, hz = front - 0.1f;
  SceneObject& heal = Part(
      t, "Heal",
      MergedBoxes(std::string("Wall heal ") + kind.name, {{{-hx, hy, hz}, {0.1f, 0.36f, 0.1f}},
                                                          {{-hx, hy, hz}, {0.36f, 0.1f, 0.1f}},
                                                          {{hx, hy, hz}, {0.1f, 0.36f, 0.1f}},
                                                          {{hx, hy, hz}, {0.36f, 0.1f, 0.1f}}}),
      {}, {1, 1, 1}, Bright("Heal", palette::kGreen));
  heal.SetActive(false);
  LivesFor(heal, kSparkSeconds);
  wall->particleHeal = &heal;
}

// ---- coins and pick-ups --------------------------------------------------------------------

void BuildCoin(SceneObject& root, int coins, int discs) {
  // The worth and the look are separate: coins is the amount handed to Coin, discs is how many are
  // drawn. The stack is worth 5 but shows 3.
  root.AddComponent<SphereCollider>(0.6f, Vec3{0, 0.5f, 0}, true);
  SceneObject& model = root.CreateChild("Model");
  model.GetTransform().SetLocalPosition({0, 0.5f, 0});
  // The discs are centred on the model: three of them stand at x -0.55, 0 and 0.55 with the middle
  // one raised by 0.12, while a single disc stays at 0.
  for (int i = 0; i < discs; ++i) {
    // A stack stands side by side, each coin spinning on its own.
    const float across = 0.55f * (static_cast<float>(i) - 0.5f * static_cast<float>(discs - 1));
    SceneObject& disc = model.CreateChild("Disc");
    disc.GetTransform().SetLocalPosition({across, 0.12f * static_cast<float>(i % 2), 0});
    // The spin is on the disc and the tilt on its parts. That keeps the turning axis upright while
    // the coin stands on its edge; at 200 degrees a second one turn takes 1.8 seconds.
    disc.AddComponent<Spinner>()->degreesPerSecond = {0, 200, 0};
    Part(disc.GetTransform(), "Rim", PrimitiveType::Cylinder, {}, {0.8f, 0.06f, 0.8f},
         Solid("Coin rim", Color::FromRgb(0xd99a00)))
        .GetTransform()
        .SetLocalRotation(Quat::Euler(90, 0, 0));
    // Narrower than the rim but thicker (0.075 against 0.06), so the face stands out from the rim
    // on both sides instead of lying in the same plane and flickering.
    Part(disc.GetTransform(), "Face", PrimitiveType::Cylinder, {}, {0.58f, 0.075f, 0.58f},
         Bright("Coin face", palette::kGold))
        .GetTransform()
        .SetLocalRotation(Quat::Euler(90, 0, 0));
  }
  auto* coin = root.AddComponent<vs::Coin>();
  coin->countCoin = coins;
  coin->explosionEffect = {templates::kCoinBurst};
  // A single coin carries no label; the stack reads "+5".
  if (coins > 1)
    Label3D(root, std::string("+").append(std::to_string(coins)), {0, 1.35f, 0}, 0.45f,
            palette::kGold);
}

// Ties a pick-up's template to the buff asset it gives and to the sign shown over it.
struct BuffKind {
  const char* templateName;
  // The key given to VSBuff::Load, separate from the template's name.
  const char* assetName;
  const char* glyph;
};
constexpr BuffKind kBuffs[] = {
    {templates::kBuffSpeedFire, "BuffSpeedFire", "\u26A1"},
    {templates::kBuffBustDamage, "BuffBustDamage", "\u2694"},
    {templates::kBuffTimeDilation, "BuffTimeDilation", "\u2744"},
    {templates::kBuffStarKiller, "BuffStarKiller", "\u2605"},
};

// The asset is loaded each time a pick-up is built, not when the template is registered, so
// registering does not depend on the buff assets.
void BuildBuffPickup(SceneObject& root, const BuffKind& kind) {
  root.AddComponent<SphereCollider>(0.65f, Vec3{0, 0.9f, 0}, true);
  auto* pickup = root.AddComponent<vs::Buff>();
  pickup->buff = vs::VSBuff::Load(kind.assetName);
  // A buff that did not load, or one without a colour, falls back to grey. The gem's core and the
  // glyph's tint both take their colour from look, so it has to be set either way.
  std::shared_ptr<Material> look = pickup->buff && pickup->buff->color
                                       ? pickup->buff->color
                                       : Solid("Buff fallback", palette::kGrey);
  SceneObject& gem = root.CreateChild("Gem");
  gem.GetTransform().SetLocalPosition({0, 0.9f, 0});
  gem.AddComponent<Spinner>()->degreesPerSecond = {0, 120, 0};
  Part(gem.GetTransform(), "Core", PrimitiveType::Box, {}, {0.62f, 0.62f, 0.62f}, look)
      .GetTransform()
      .SetLocalRotation(Quat::Euler(45, 0, 45));
  Part(gem.GetTransform(), "Halo", PrimitiveType::Cylinder, {}, {1.25f, 0.03f, 1.25f},
       Bright("Buff halo", palette::kWhite))
      .GetTransform()
      .SetLocalRotation(Quat::Euler(90, 0, 0));
  // The glyph hangs on the root rather than on the gem, so it does not turn with the spinner. Its
  // colour is halfway between the buff's own and white.
  Label3D(root.CreateChild("Glyph"), kind.glyph, {0, 1.9f, 0}, 0.6f,
          Color::Lerp(look->color, Color::White(), 0.5f));
}

// ---- portal, decal, effects ------------------------------------------------------------------

void BuildPortal(SceneObject& root) {
  auto* portal = root.AddComponent<vs::VSPortalObject>();
  Transform& t = root.GetTransform();
  // A whole gate is built for each colour, and the portal gets a pointer to each. Changing colour
  // is then a matter of switching objects, with no materials to replace.
  for (int c = 0; c < vs::kLaneCount; ++c) {
    const VSColor color = kColors[c];
    SceneObject& model = root.CreateChild(std::string(vs::VSColorName(color)));
    Transform& m = model.GetTransform();
    // The pillars' inner edges are at 1.2 - 0.13 = 1.07 on either side, which leaves an opening of
    // 2.14, exactly the veil's width. Moving the pillars means resizing the veil.
    for (float x : {-1.2f, 1.2f})
      Part(m, "Pillar", PrimitiveType::Box, {x, 1.3f, 0}, {0.26f, 2.6f, 0.5f},
           ColorMaterial(color));
    Part(m, "Lintel", PrimitiveType::Box, {0, 2.72f, 0}, {2.75f, 0.34f, 0.56f},
         ColorMaterial(color));
    // The gate's far side, dark in its colour, so the opening reads as a way through.
    Part(m, "Veil", PrimitiveType::Box, {0, 1.28f, -0.3f}, {2.14f, 2.56f, 0.05f},
         SharedMaterial(std::string("Veil ") + std::string(vs::VSColorName(color)),
                        Color::Lerp(vs::VSColorValue(color), Color::Black(), 0.6f)));
    Part(m, "Emblem", ShapeMesh(color), {0, 3.3f, 0}, {0.7f, 0.7f, 0.7f}, GlowMaterial(color));
    // Built switched off, so no gate shows until one is chosen. The assignment below relies on the
    // order of kColors.
    model.SetActive(false);
    (c == 0 ? portal->modelBlue : c == 1 ? portal->modelYellow : portal->modelRed) = &model;
  }
  // The flash belongs to the root, not to one of the gates, so it can show with any colour. It
  // sits at the height of the emblems, 3.3.
  SceneObject& flash = Part(t, "Flash", PrimitiveType::Sphere, {0, 3.3f, 0}, {0.2f, 0.2f, 0.2f},
                            Bright("Portal flash", palette::kWhite));
  auto* pop = flash.AddComponent<PopEffect>();
  pop->fromScale = {0.4f, 0.4f, 0.4f};
  pop->toScale = {1.0f, 1.0f, 1.0f};
  pop->seconds = 0.2f;
  flash.SetActive(false);
  portal->particleEffectSetColor = &flash;
}

// The mark has to remain the first child, because that is the one that takes the wall's material.
// Add any further part after it.
void BuildDecal(SceneObject& root) {
  // The wall's material goes onto the first child: a scorched square of its colour.
  SceneObject& mark = Part(root.GetTransform(), "Mark", PrimitiveType::Quad, {}, {1.3f, 1.3f, 1},
                           Solid("Decal", palette::kGrey), -1);
  // A quad stands upright by default; the quarter turn about x lays it flat on the track.
  mark.GetTransform().SetLocalRotation(Quat::Euler(90, 0, 0));
}

// Explosion holds the settings of the burst, and BurstOnStart is given that component along with
// the rubble's material. Explosion is therefore added first.
void BuildWallBurst(SceneObject& root) {
  auto* explosion = root.AddComponent<vs::Explosion>();
  explosion->cubeSize = 0.22f;
  explosion->cubesInRow = 3;
  explosion->explosionForce = 40;
  explosion->explosionRadius = 3;
  auto* start = root.AddComponent<BurstOnStart>();
  start->explosion = explosion;
  start->material = Solid("Rubble", Color::FromRgb(0xe6e0d2));
}

void BuildCoinBurst(SceneObject& root) {
  SceneObject& sparkle = Part(root.GetTransform(), "Sparkle", PrimitiveType::Sphere, {0, 0.5f, 0},
                              {0.3f, 0.3f, 0.3f}, Bright("Coin face", palette::kGold));
  auto* pop = sparkle.AddComponent<PopEffect>();
  pop->fromScale = {0.4f, 0.4f, 0.4f};
  pop->toScale = {1.4f, 1.4f, 1.4f};
  // Keep this below the 0.5 seconds the root lives, or the sparkle is cut off before it reaches
  // its full size.
  pop->seconds = 0.25f;
  // Gone from sight once the sparkle has popped, before the coin's clean-up destroys it.
  LivesFor(root, 0.5f);
}

// ---- UI templates ------------------------------------------------------------------------------

void BuildDamageLabel(SceneObject& root) {
  auto* rect = root.AddComponent<RectTransform>();
  // The pivot is counted in parts of this size. With 220 by 64, the spawn point is 44 in from the
  // label's left edge and 57.6 below its bottom edge, so a change of size also moves the label.
  rect->sizeDelta = {220, 64};
  // Drawn above and to the right of the point it is spawned at (the wall's middle), so the
  // wall's own hit points stay readable under it.
  rect->pivot = {0.2f, -0.9f};
  auto* text = root.AddComponent<Text>("", 38);
  text->bold = true;
  text->shadow = true;
  text->shadowOffset = {3, -3};
  // The label floats over the play field, so it must not catch presses meant for what is under it.
  text->raycastTarget = false;
  auto* floating = root.AddComponent<vs::VSDamageText>();
  // Together with the speed this sets the climb: 140 for 0.8 seconds is 112 units.
  floating->lifeTime = 0.8f;
  floating->riseSpeed = 140;
  floating->text = text;
  root.AddComponent<DamageLabelTint>()->text = text;
}

// The back, the timer and the icon share one centre, 48 below the cell's top: 96 / 2, 3 + 90 / 2
// and 25 + 46 / 2. Resizing one of them means changing its offset as well. They are created from
// back to front, since later children are drawn over earlier ones.
void BuildBuffCell(SceneObject& root) {
  root.AddComponent<RectTransform>()->sizeDelta = {100, 124};
  Transform& t = root.GetTransform();
  Image& back =
      Panel(t, "Back", {0.5f, 1}, {96, 96}, {0, 0}, Color{0.05f, 0.08f, 0.16f, 0.75f}, 48);
  // The circle replaces the panel's rounded sprite, and the simple type draws it whole instead of
  // slicing it at the corners.
  back.sprite = Sprites::Circle(96);
  back.type = ImageType::Simple;
  back.raycastTarget = false;
  auto& timerObject = CreateUiObject("Timer", t);
  RectOf(timerObject).Place({0.5f, 1}, {90, 90}, {0, -3});
  auto* timer = timerObject.AddComponent<Image>();
  // The fill runs around the circle starting at the top. VSBuffUI and BuffCellLook are both given
  // this same image, so what one sets on it the other sees.
  timer->type = ImageType::Filled;
  timer->fillMethod = FillMethod::Radial360;
  timer->fillOrigin = static_cast<int>(Origin360::Top);
  timer->raycastTarget = false;
  auto& iconObject = CreateUiObject("Icon", t);
  RectOf(iconObject).Place({0.5f, 1}, {46, 46}, {0, -25});
  auto* icon = iconObject.AddComponent<Image>();
  icon->color = Color::White();
  icon->raycastTarget = false;
  Text& caption =
      Label(t, "Caption", "", 18, {.anchor = {0.5f, 0}, .size = {110, 26}, .pos = {0, 0}});
  auto* cell = root.AddComponent<vs::VSBuffUI>();
  cell->iconsBuff = icon;
  cell->timerBuff = timer;
  auto* look = root.AddComponent<BuffCellLook>();
  look->gauge = timer;
  look->caption = &caption;
}

// The row's parts go to two components: UpgradeUI gets the icon, level, progress, experience and
// cost, while UpgradeRowLook gets the lane mark, captions, button faces and the notice of missing
// coins. Each widget is handed over as soon as it is built.
void BuildUpgradeRow(SceneObject& root) {
  root.AddComponent<RectTransform>()->sizeDelta = {640, 150};
  Transform& t = root.GetTransform();
  Image& back = Panel(t, "Back", {0.5f, 0.5f}, {640, 150}, {}, palette::kPanelLight, 22);
  back.raycastTarget = false;
  auto* row = root.AddComponent<vs::UpgradeUI>();

  Image& iconBack = Panel(t, "IconBack", {0, 0.5f}, {104, 104}, {20, 0}, palette::kPanel, 20);
  iconBack.raycastTarget = false;
  auto& iconObject = CreateUiObject("Icon", iconBack.GetTransform());
  // A margin of 14 on each side leaves the icon 76 of the back's 104.
  RectOf(iconObject).Stretch(14, 14, 14, 14);
  auto* icon = iconObject.AddComponent<Image>();
  icon->color = Color::FromRgb(0xbfe3ff);
  icon->raycastTarget = false;
  row->iconsImage = icon;

  auto* look = root.AddComponent<UpgradeRowLook>();
  look->row = row;
  // The lane's colour down the row's left edge: the tank it belongs to, as the track shows it.
  Image& laneMark = Panel(t, "LaneMark", {0, 0.5f}, {10, 118}, {6, 0}, palette::kGrey, 5);
  laneMark.raycastTarget = false;
  look->laneMark = &laneMark;
  // The text column starts at 140, clear of the icon's back, which ends at 124. Counted from the
  // row's top, the lines take 10 to 38, 36 to 74 and 74 to 100, and the gauge below takes 110 to
  // 138 of the 150. The buy button begins at 452, so longer texts have little room to grow.
  auto* caption =
      &Label(t, "Caption", "LEFT TANK", 20,
             {.anchor = {0, 1}, .size = {290, 28}, .pos = {140, -10}}, Color::FromRgb(0x9fb3d9));
  caption->alignment = TextAnchor::MiddleLeft;
  look->caption = caption;
  Text& level =
      Label(t, "Level", "GUN lvl. 0", 28, {.anchor = {0, 1}, .size = {290, 38}, .pos = {140, -36}});
  level.alignment = TextAnchor::MiddleLeft;
  row->levelText = &level;
  Text& next = Label(t, "NextLevel", "Damage 1, next level +1", 19,
                     {.anchor = {0, 1}, .size = {300, 26}, .pos = {140, -74}},
                     Color::FromRgb(0x8ef0a8), FontWeight::Regular);
  next.alignment = TextAnchor::MiddleLeft;
  look->nextLevel = &next;
  Image& bar = Gauge(t, "Progress", {0, 0}, {290, 28}, {140, 12}, palette::kGreen, 0);
  row->progress = &bar;
  // The label goes on the gauge's parent, not on the bar itself, so it does not depend on the
  // bar's own shape and is drawn over it. This needs the bar that Gauge returns to have a parent.
  Text& experience = Label(*bar.GetTransform().Parent(), "Experience", "0/300", 19,
                           {.anchor = {0.5f, 0.5f}, .size = {290, 28}, .pos = {0, 0}});
  row->experienceText = &experience;

  // The button keeps its action for as long as it exists, so the action holds a checked reference
  // and does nothing once the look is gone.
  Ref<UpgradeRowLook> lookRef(look);
  Button& buy =
      TextButton(t, "Buy", "", {1, 0.5f}, {170, 104}, {-18, 0}, palette::kGreen, [lookRef] {
        if (lookRef) lookRef->Buy();
      });
  look->buyFace = buy.Owner().GetComponent<Image>();
  // The same green the button is built with; change both together, or the look will hold a colour
  // the button never had.
  look->buyColour = palette::kGreen;
  // The lip is optional: when the button has no child of that name, buyLip is left as it was.
  if (Transform* lip = buy.GetTransform().Find("Lip"))
    look->buyLip = lip->Owner().GetComponent<Image>();
  Transform& face = buy.GetTransform();
  CoinIcon(face, "Coin", {0, 0.5f}, 40, {14, 2});
  Text& cost =
      Label(face, "Cost", "100", 36, {.anchor = {1, 0.5f}, .size = {110, 60}, .pos = {-10, 2}});
  // The digits grow leftwards from the right edge, towards the coin, which ends 54 from the
  // button's left.
  cost.alignment = TextAnchor::MiddleRight;
  row->costText = &cost;
  // Said for a moment over the gauge when a tap finds the coins short.
  Image& missing = Panel(t, "Missing", {0, 0}, {290, 34}, {140, 9}, palette::kRedButton, 12);
  missing.raycastTarget = false;
  // The notice is 34 high and starts at 9, so it covers the gauge, which runs from 12 to 40, with
  // 3 to spare above and below.
  look->missing = &Label(missing.GetTransform(), "Text", "Need 100 more coins", 19,
                         {.anchor = {0.5f, 0.5f}, .size = {290, 34}, .pos = {0, 0}});
  look->missingPanel = &missing.Owner();
}

void BuildUiController(SceneObject& root) {
  root.AddComponent<Canvas>()->sortingOrder = 30;
  root.AddComponent<RectTransform>();
  root.GetComponent<Canvas>()->PlaceOnScreen();
  auto* controller = root.AddComponent<vs::VSUiController>();
  controller->rootCanvas = root.GetComponent<Canvas>();
  Transform& t = root.GetTransform();
  // Builds a hidden window with a dimmed screen, a card, a title and a subtitle. Each window has a
  // canvas of its own because the controller refers to its windows by their canvases.
  auto window = [&](const char* name, const char* title, const char* subtitle) -> SceneObject& {
    SceneObject& w = Container(t, name);
    w.AddComponent<Canvas>();
    Backdrop(w.GetTransform(), "Dim", Color{0, 0, 0, 0.6f});
    Panel(w.GetTransform(), "Card", {0.5f, 0.5f}, {620, 700}, {}, palette::kPanel, 30)
        .raycastTarget = false;
    Label(w.GetTransform(), "Title", title, 48,
          {.anchor = {0.5f, 0.5f}, .size = {600, 70}, .pos = {0, 280}});
    Label(w.GetTransform(), "Subtitle", subtitle, 28,
          {.anchor = {0.5f, 0.5f}, .size = {600, 44}, .pos = {0, 220}}, palette::kSubtitle,
          FontWeight::Regular);
    w.SetActive(false);
    return w;
  };
  // The windows are empty for now: daily rewards and the social links fill them later.
  controller->dailyRewardsWindow =
      window("DailyRewardsWindow", "DAILY REWARDS", "A gift for every day you play")
          .GetComponent<Canvas>();
  // Kept as a reference because the link counter is still to be added to it; the window is already
  // switched off by then.
  SceneObject& social = window("SocialWindow", "SOCIAL", "Follow us for coins");
  controller->socialWindow = social.GetComponent<Canvas>();
  controller->countSocialLink =
      &Label(social.GetTransform(), "CountSocialLink", "0/4", 32,
             {.anchor = {0.5f, 0.5f}, .size = {300, 50}, .pos = {0, 140}}, palette::kGold);
  SceneObject& right = Container(t, "LobbyRightPanel");
  right.AddComponent<Canvas>();
  right.SetActive(false);
  controller->lobbyRightPanelWindow = right.GetComponent<Canvas>();
}

// Only the mapping: what feeds it (touch gestures, keys) belongs to the input side.
void BuildTankInput(SceneObject& root) {
  // The object takes this fixed name, whatever name its template is registered under.
  root.SetName("VSPlayerTankInputSystem");
  root.AddComponent<vs::VSPlayerTankInputSystem>();
}

// The list is created on first use, so it is ready no matter how early the first registration
// comes.
std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

// Every registration here goes through this function, so the engine's templates and the list of
// names stay in step. A name registered again goes to the engine again but is listed once, at its
// first place.
void Register(const std::string& name, TemplateBuilder builder) {
  Engine::RegisterTemplate(name, std::move(builder));
  auto& names = Names();
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

void RegisterGameTemplates() {
  LayerMask::SetLayerName(kTankLayer, "Tank");
  LayerMask::SetLayerName(kShotLayer, "Shot");
  for (int i = 0; i < vs::kLaneCount; ++i) {
    Register(templates::kTank[i], &BuildTank);
    Register(templates::kTower[i],
             [color = kColors[i]](SceneObject& root) { BuildTower(root, color); });
  }
  Register(templates::kShot, &BuildShot);
  for (const WallKind& kind : kWalls)
    Register(kind.name, [&kind](SceneObject& root) { BuildWall(root, kind); });
  Register(templates::kCoin, [](SceneObject& root) { BuildCoin(root, 1, 1); });
  Register(templates::kCoinStack, [](SceneObject& root) { BuildCoin(root, 5, 3); });
  for (const BuffKind& kind : kBuffs)
    Register(kind.templateName, [&kind](SceneObject& root) { BuildBuffPickup(root, kind); });
  Register(templates::kPortal, &BuildPortal);
  Register(templates::kDecal, &BuildDecal);
  Register(templates::kWallBurst, &BuildWallBurst);
  Register(templates::kCoinBurst, &BuildCoinBurst);
  Register(templates::kDamageLabel, &BuildDamageLabel);
  Register(templates::kBuffCell, &BuildBuffCell);
  Register(templates::kUpgradeRow, &BuildUpgradeRow);
  Register(templates::kUiController, &BuildUiController);
  Register(templates::kTankInput, &BuildTankInput);
  RegisterAbilityTemplates(&Register);
}

// Builds the wall straight onto the given root, without going through the engine's templates. The
// name must match a table row exactly; an unknown one throws before anything has been added to the
// root.
void game::BuildBaseWall(SceneObject& root, std::string_view wallName) {
  for (const WallKind& kind : kWalls)
    if (wallName == kind.name) {
      BuildWall(root, kind);
      return;
    }
  throw std::invalid_argument("no plain wall named " + std::string(wallName));
}

// This is the live list, in order of first registration and empty before any. A later registration
// can move its elements, so do not hold iterators across one.
const std::vector<std::string>& GameTemplateNames() { return Names(); }

}  // namespace content
