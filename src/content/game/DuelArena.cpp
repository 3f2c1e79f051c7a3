#include "content/game/DuelArena.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/NeedleSwing.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorMotion.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/tanks/Explosion.hpp"
#include "game/winscene/VSBossJoystick.hpp"
#include "game/winscene/VSWinScene.hpp"

namespace content::game {

namespace {

using namespace engine;
using namespace engine::ui;
using vs::VSColor;

// The champion waits behind the middle tank, the opponent by the portals; the jump and the run
// bring them together about a third of the way up the track, in full view.
constexpr Vec3 kChampionStart{0, 0, 6};
// One unit past the portals (kPortalZ is 24) and one short of the backstop (kStoneZ is 26).
constexpr Vec3 kOpponentStart{0, 0, 25};
constexpr float kGaugeRadius = 250;

struct DuelFigure {
  SceneObject* root = nullptr;
  Transform* visual = nullptr;
  Animator* animator = nullptr;
};

DuelFigure MakeDuelFigure(Scene& s, const std::string& name, float scale) {
  DuelFigure f;
  f.root = &s.CreateObject(name);
  f.root->GetTransform().SetLocalScale({scale, scale, scale});
  f.visual = &f.root->CreateChild("visual").GetTransform();
  f.animator = f.root->AddComponent<Animator>();
  auto* motion = f.root->AddComponent<AnimatorMotion>();
  motion->MapDefaults();
  // The motion drives the child, so it does not overwrite the position or scale set on the root.
  motion->SetTarget(f.visual->Owner());
  auto* burst = f.root->AddComponent<vs::Explosion>();
  burst->cubeSize = 0.25f;
  burst->cubesInRow = 3;
  burst->explosionForce = 60;
  burst->explosionRadius = 3;
  f.root->SetActive(false);
  return f;
}

// A knight in the lanes' colours with a sword held up.
DuelFigure BuildChampion(Scene& s) {
  DuelFigure f = MakeDuelFigure(s, "DuelChampion", 1);
  Transform& v = *f.visual;
  // The duel grows the champion to three times its size: drawn smaller, it stays in proportion.
  v.SetLocalScale({0.55f, 0.55f, 0.55f});
  // Blue and yellow are the shared lane materials, so changing one in place would also recolour
  // whatever else draws with it.
  const auto blue = ColorMaterial(VSColor::Blue);
  const auto yellow = ColorMaterial(VSColor::Yellow);
  const auto steel = SharedMaterial("Duel steel", Color::FromRgb(0xd8dee8));
  for (float x : {-0.16f, 0.16f})
    Part(v, "Leg", PrimitiveType::Box, {x, 0.3f, 0}, {0.22f, 0.6f, 0.26f}, blue);
  Part(v, "Body", PrimitiveType::Box, {0, 0.9f, 0}, {0.62f, 0.62f, 0.4f}, blue);
  Part(v, "Belt", PrimitiveType::Box, {0, 0.64f, 0}, {0.66f, 0.1f, 0.44f}, yellow);
  Part(v, "Head", PrimitiveType::Sphere, {0, 1.4f, 0}, {0.42f, 0.42f, 0.42f}, steel);
  Part(v, "Plume", PrimitiveType::Box, {0, 1.68f, -0.05f}, {0.08f, 0.22f, 0.36f},
       ColorMaterial(VSColor::Red));
  Part(v, "Shield", PrimitiveType::Box, {-0.45f, 0.9f, 0.12f}, {0.1f, 0.6f, 0.5f}, yellow);
  Part(v, "Blade", PrimitiveType::Box, {0.45f, 1.35f, 0.2f}, {0.08f, 0.9f, 0.08f}, steel);
  Part(v, "Hilt", PrimitiveType::Box, {0.45f, 0.9f, 0.2f}, {0.28f, 0.08f, 0.1f}, yellow);
  return f;
}

// A hulking red brute with a club; faces the champion.
DuelFigure BuildOpponent(Scene& s) {
  DuelFigure f = MakeDuelFigure(s, "DuelOpponent", 1.9f);
  Transform& v = *f.visual;
  const auto hide = SharedMaterial("Brute hide", Color::FromRgb(0xa8322b));
  const auto dark = SharedMaterial("Brute dark", Color::FromRgb(0x3a1512));
  const auto eye = SharedMaterial("Brute eye", Color::FromRgb(0xffe14a), true);
  for (float x : {-0.22f, 0.22f}) {
    Part(v, "Leg", PrimitiveType::Box, {x, 0.3f, 0}, {0.3f, 0.6f, 0.34f}, dark);
    // The eyes sit at half the legs' spacing, x = -0.11 and 0.11. Their z of 0.22 is just beyond
    // the head's front face at 0.42 / 2 = 0.21, so the head does not swallow them.
    Part(v, "Eye", PrimitiveType::Sphere, {x * 0.5f, 1.42f, 0.22f}, {0.1f, 0.08f, 0.05f}, eye);
  }
  Part(v, "Body", PrimitiveType::Box, {0, 0.95f, 0}, {0.85f, 0.7f, 0.5f}, hide);
  Part(v, "Head", PrimitiveType::Box, {0, 1.42f, 0}, {0.46f, 0.4f, 0.42f}, hide);
  Part(v, "Club", PrimitiveType::Box, {0.55f, 1.1f, 0.15f}, {0.16f, 0.85f, 0.16f}, dark);
  return f;
}

// The zone's colour on the gauge: the brighter, the better the multiplier.
Color ZoneColor(int multiplier) {
  switch (multiplier) {
    case 5:
      return palette::kGold;
    case 3:
      return palette::kGreen;
    case 2:
      return palette::kOrange;
    default:
      return palette::kGrey;
  }
}

Image& Dot(Transform& parent, const std::string& name, float size, Vec2 at, Color color) {
  Image& dot =
      Panel(parent, name, {0.5f, 0.5f}, {size, size}, at, color, static_cast<int>(size * 0.5f));
  dot.sprite = Sprites::Circle(static_cast<int>(size));
  dot.type = ImageType::Simple;
  dot.raycastTarget = false;
  return dot;
}

// The gauge card: zones on an arc, their multipliers, the needle, the timer and the hint.
SceneObject& BuildGauge(Transform& joystickRoot, vs::VSBossJoystick& joystick,
                        vs::VSWinScene& duel) {
  SceneObject& gauge = CreateUiObject("Gauge", joystickRoot);
  RectOf(gauge).Place({0.5f, 0}, {660, 470}, {0, 70});
  Transform& g = gauge.GetTransform();
  Panel(g, "Card", {0.5f, 0.5f}, {660, 470}, {}, Color{0.11f, 0.15f, 0.25f, 0.92f}, 30)
      .raycastTarget = false;
  Label(g, "Title", "STRIKE!", 44, {.anchor = {0.5f, 1}, .size = {600, 60}, .pos = {0, -14}});
  Text& timer = Label(g, "Timer", "5.0", 40,
                      {.anchor = {1, 1}, .size = {140, 60}, .pos = {-20, -14}}, palette::kGold);
  duel.textTime = &timer;
  SceneObject& hub = CreateUiObject("Hub", g);
  RectOf(hub).Place({0.5f, 0}, {20, 20}, {0, 70});
  Transform& h = hub.GetTransform();
  // The zones: the needle's angle a from upright reads as z = sin(|a| / 2).
  for (int a = -100; a <= 100; a += 5) {
    const float radians = static_cast<float>(a) * 3.14159265f / 180.0f;
    const int multiplier = vs::VSBossJoystick::Multiplier(std::abs(std::sin(radians * 0.5f)));
    Dot(h, "Zone", 26, {-std::sin(radians) * kGaugeRadius, std::cos(radians) * kGaugeRadius},
        ZoneColor(multiplier));
  }
  struct ZoneCaption {
    float degrees;
    const char* text;
  };
  for (const ZoneCaption& c : {ZoneCaption{0, "x5"}, ZoneCaption{46, "x3"}, ZoneCaption{-46, "x3"},
                               ZoneCaption{92, "x2"}, ZoneCaption{-92, "x2"}}) {
    const float radians = c.degrees * 3.14159265f / 180.0f;
    const float r = kGaugeRadius + 44;
    Label(h, "ZoneCaption", c.text, 30,
          {.anchor = {0.5f, 0.5f},
           .size = {80, 40},
           .pos = {-std::sin(radians) * r, std::cos(radians) * r}},
          ZoneColor(c.text[1] - '0'));
  }
  SceneObject& needle = CreateUiObject("Needle", h);
  auto* swing = gauge.AddComponent<NeedleSwing>();
  swing->needle = &RectOf(needle);
  swing->length = kGaugeRadius - 30;
  for (int i = 0; i < 9; ++i) {
    const bool tip = i == 8;
    Image& dot = Dot(h, tip ? "NeedleTip" : "NeedleDot", tip ? 30.0f : 16.0f, {},
                     tip ? palette::kRedButton : palette::kWhite);
    swing->dots.emplace_back(dot.GetComponent<RectTransform>());
  }
  Label(g, "Hint", "Tap when the needle points at x5!", 26,
        {.anchor = {0.5f, 0}, .size = {620, 40}, .pos = {0, 14}}, palette::kSubtitle,
        FontWeight::Regular);
  joystick.cursor = &RectOf(needle);
  gauge.SetActive(false);
  return gauge;
}

}  // namespace

vs::VSWinScene& BuildDuelArena(Scene& s) {
  const DuelFigure champion = BuildChampion(s);
  const DuelFigure opponent = BuildOpponent(s);
  SceneObject& spawnMine = s.CreateObject("DuelSpawnChampion");
  spawnMine.GetTransform().SetPositionAndRotation(kChampionStart, Quat::Identity());
  SceneObject& spawnTheirs = s.CreateObject("DuelSpawnOpponent");
  // Turned half round, so the brute's front (+z, where its eyes are) looks down the track to the
  // champion at z 6.
  spawnTheirs.GetTransform().SetPositionAndRotation(kOpponentStart, Quat::Euler(0, 180, 0));

  SceneObject& host = s.CreateObject("WinScene");
  auto* duel = host.AddComponent<vs::VSWinScene>();
  duel->myEnemy = champion.root;
  duel->targetEnemy = opponent.root;
  duel->animatorMyEnemy = champion.animator;
  duel->animatorTargetEnemy = opponent.animator;
  duel->pointSpawnMyEnemy = &spawnMine;
  duel->pointSpawnTargetEnemy = &spawnTheirs;
  // The name finds the material BuildOpponent already made, so the colour given here changes
  // nothing; a new hide colour has to be set there.
  duel->deadMaterial = SharedMaterial("Brute hide", Color::FromRgb(0xa8322b));
  duel->deadMaterialEmemy = ColorMaterial(VSColor::Blue);
  // Keys are time and value: 0.3 at the start, 3.5 halfway, 0 at the end. Smoothing has to follow
  // the assignment, which replaces the whole curve.
  duel->posY = AnimationCurve{{0, 0.3f}, {0.5f, 3.5f}, {1, 0}};
  duel->posY.SmoothTangents();

  SceneObject& canvasObject = s.CreateObject("DuelCanvas");
  auto* canvas = canvasObject.AddComponent<Canvas>();
  canvas->sortingOrder = 40;
  canvasObject.AddComponent<RectTransform>();
  canvas->PlaceOnScreen();
  SceneObject& joystickObject = CreateUiObject("Joystick", canvasObject.GetTransform());
  RectOf(joystickObject).Stretch();
  auto* joystick = joystickObject.AddComponent<vs::VSBossJoystick>();
  joystick->scene = duel;
  duel->strikePanel = &BuildGauge(joystickObject.GetTransform(), *joystick, *duel);
  duel->joystick = &joystickObject;
  joystickObject.SetActive(false);
  return *duel;
}

}  // namespace content::game
