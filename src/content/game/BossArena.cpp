#include "content/game/BossArena.hpp"

#include <memory>
#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/Spinner.hpp"
#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/anim/AnimatorMotion.hpp"
#include "engine/render/Renderer.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/boss/ZRMultiplicationBar.hpp"
#include "game/boss/ZRScoreObject.hpp"

namespace content::game {

namespace {

using namespace engine;
using vs::VSColor;

// The hero waits just behind the middle tank, where it is seen growing as the walls fall; the
// boss looms behind the backstop, clear of the portals the walls come out of. Both stand on the
// ground (height 0): the boss's flight ends when it comes back down to the height it started
// from.
constexpr Vec3 kPlayerStart{0, 0, -2.2f};
constexpr Vec3 kBossStart{0, 0, 29.5f};
// The jump (2.5 s at the battle's 0.4 per second, 7.5 units each at speed 3) and the run leave
// the boss at about z = 16.2 when the blows begin. The bar lies well beyond the backstop, so the
// kicked boss sails over the portals onto it. The kick flies as far as the energy gauge reads,
// so the bar asks for a gauge kept up: the first object (x1.0) needs an energy of about 21, and
// 40 objects 2 apart light up to the last (x4.9) only with a gauge near full, about 99. In a
// short fight one tap a second earns nothing, two about x2.6, three or more the top.
constexpr float kJumpHeight = 4.0f;
constexpr Vec3 kBarStart{0, 0.02f, 39.5f};
constexpr float kBarSpacing = 2.0f;

std::shared_ptr<Material> Solid(const char* name, Color c) { return SharedMaterial(name, c); }
std::shared_ptr<Material> Bright(const char* name, Color c) {
  return SharedMaterial(name, c, true);
}

// The root is what the battle moves and scales; the animator's motion plays on "visual", so the
// two never fight over the same placement.
struct Fighter {
  SceneObject* root = nullptr;
  Transform* visual = nullptr;
  Animator* animator = nullptr;
};

Fighter MakeFighter(Scene& s, const std::string& name, Vec3 at, float yaw, float jumpHop) {
  Fighter f;
  f.root = &s.CreateObject(name);
  f.root->GetTransform().SetPositionAndRotation(at, Quat::Euler(0, yaw, 0));
  f.visual = &f.root->CreateChild("visual").GetTransform();
  f.animator = f.root->AddComponent<Animator>();
  auto* motion = f.root->AddComponent<AnimatorMotion>();
  motion->MapDefaults();
  // A small hop on top of the leap the battle draws with the jump curve.
  motion->Map("Jump", MotionKind::Hop, jumpHop, 0.6f);
  motion->SetTarget(f.visual->Owner());
  return f;
}

// The player's hero in the lanes' colours: blue suit, yellow belt and helmet, red gloves and
// cape. About 1.7 tall at scale 1, facing +z (towards the boss).
Fighter BuildHero(Scene& s) {
  Fighter f = MakeFighter(s, "BossPlayer", kPlayerStart, 0, 0.6f);
  Transform& v = *f.visual;
  const auto blue = ColorMaterial(VSColor::Blue);
  const auto yellow = ColorMaterial(VSColor::Yellow);
  const auto red = ColorMaterial(VSColor::Red);
  for (float x : {-0.17f, 0.17f}) {
    Part(v, "Leg", PrimitiveType::Box, {x, 0.3f, 0}, {0.24f, 0.6f, 0.28f}, blue);
    Part(v, "Boot", PrimitiveType::Box, {x, 0.06f, 0.04f}, {0.28f, 0.12f, 0.38f},
         Solid("Hero boot", palette::kTracks));
  }
  Part(v, "Body", PrimitiveType::Box, {0, 0.9f, 0}, {0.66f, 0.62f, 0.4f}, blue);
  Part(v, "Belt", PrimitiveType::Box, {0, 0.64f, 0}, {0.7f, 0.1f, 0.44f}, yellow);
  Part(v, "Emblem", PrimitiveType::Sphere, {0, 0.95f, 0.2f}, {0.2f, 0.2f, 0.08f}, yellow);
  Part(v, "Cape", PrimitiveType::Box, {0, 0.82f, -0.24f}, {0.6f, 0.8f, 0.06f}, red);
  for (float x : {-0.42f, 0.42f}) {
    Part(v, "Arm", PrimitiveType::Box, {x, 0.92f, 0}, {0.18f, 0.52f, 0.2f}, blue);
    Part(v, "Glove", PrimitiveType::Sphere, {x, 0.62f, 0.02f}, {0.24f, 0.24f, 0.24f}, red);
  }
  Part(v, "Head", PrimitiveType::Sphere, {0, 1.42f, 0}, {0.44f, 0.44f, 0.44f},
       Solid("Hero skin", Color::FromRgb(0xf1c27d)));
  Part(v, "Helmet", PrimitiveType::Box, {0, 1.6f, -0.02f}, {0.46f, 0.14f, 0.46f}, yellow);
  return f;
}

// The boss: half as tall again as the grown hero, dark and horned, with glowing eyes and spiked
// shoulders; faces -z (towards the hero).
Fighter BuildBoss(Scene& s) {
  Fighter f = MakeFighter(s, "Boss", kBossStart, 180, 1.0f);
  // A head taller than the fully grown hero (the battle never scales the boss).
  f.root->GetTransform().SetLocalScale({1.3f, 1.3f, 1.3f});
  Transform& v = *f.visual;
  const auto hide = Solid("Boss hide", Color::FromRgb(0x3b2350));
  const auto dark = Solid("Boss armour", Color::FromRgb(0x1d1420));
  const auto horn = Solid("Boss horn", Color::FromRgb(0xe8dcc0));
  const auto eye = Bright("Boss eye", Color::FromRgb(0xff3b1f));
  for (float x : {-0.55f, 0.55f}) {
    Part(v, "Leg", PrimitiveType::Box, {x, 0.8f, 0}, {0.7f, 1.6f, 0.8f}, dark);
    Part(v, "Arm", PrimitiveType::Box, {x * 2.05f, 2.6f, 0.1f}, {0.6f, 1.7f, 0.65f}, hide);
    Part(v, "Fist", PrimitiveType::Box, {x * 2.05f, 1.6f, 0.2f}, {0.8f, 0.7f, 0.8f}, dark);
    Part(v, "Shoulder", PrimitiveType::Sphere, {x * 1.9f, 3.55f, 0}, {0.95f, 0.8f, 0.95f}, dark);
    Part(v, "Spike", PrimitiveType::Box, {x * 2.0f, 4.05f, 0}, {0.22f, 0.6f, 0.22f}, horn)
        .GetTransform()
        .SetLocalRotation(Quat::Euler(0, 45, x > 0 ? -20.0f : 20.0f));
    Part(v, "Horn", PrimitiveType::Box, {x * 0.75f, 5.0f, 0}, {0.2f, 0.8f, 0.2f}, horn)
        .GetTransform()
        .SetLocalRotation(Quat::Euler(0, 0, x > 0 ? -25.0f : 25.0f));
    Part(v, "Eye", PrimitiveType::Sphere, {x * 0.42f, 4.45f, 0.55f}, {0.26f, 0.18f, 0.12f}, eye);
  }
  Part(v, "Body", PrimitiveType::Box, {0, 2.6f, 0}, {1.9f, 2.1f, 1.2f}, hide);
  Part(v, "Belly", PrimitiveType::Box, {0, 2.3f, 0.58f}, {1.2f, 1.2f, 0.1f},
       Solid("Boss belly", Color::FromRgb(0x6b3f7f)));
  Part(v, "Head", PrimitiveType::Box, {0, 4.35f, 0}, {1.2f, 1.05f, 1.05f}, hide);
  Part(v, "Jaw", PrimitiveType::Box, {0, 3.95f, 0.5f}, {0.9f, 0.22f, 0.1f}, eye);
  return f;
}

// A flat tile with its number over it; lit gold with a spinning sparkle once the boss reaches it.
void BuildScoreObject(SceneObject& root) {
  root.SetName("ScoreObject");
  auto* score = root.AddComponent<vs::ZRScoreObject>();
  SceneObject& tile = Part(root.GetTransform(), "Tile", PrimitiveType::Box, {0, 0.06f, 0},
                           {1.8f, 0.12f, 1.8f}, Solid("Score tile", Color::FromRgb(0x56607a)));
  score->meshRenderer = tile.GetComponent<Renderer>();
  score->defaultMaterial = Solid("Score tile", Color::FromRgb(0x56607a));
  score->selectMaterial = Bright("Score tile lit", palette::kGold);
  score->text = &Label3D(root, "1.0", {0, 0.7f, 0}, 0.8f);
  SceneObject& burst = root.CreateChild("Particle");
  burst.GetTransform().SetLocalPosition({0, 0.5f, 0});
  burst.AddComponent<Spinner>()->degreesPerSecond = {0, 240, 0};
  const auto glow = Bright("Score spark", Color::FromRgb(0xfff2a8));
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 60.0f;
    SceneObject& spark =
        Part(burst.GetTransform(), "Spark", PrimitiveType::Box, {}, {0.18f, 0.18f, 0.18f}, glow);
    const Quat turn = Quat::Euler(0, a, 0);
    spark.GetTransform().SetLocalPosition(turn * Vec3{0, static_cast<float>(i % 2) * 0.3f, 1.05f});
    spark.GetTransform().SetLocalRotation(Quat::Euler(45, a, 45));
  }
  score->particleObject = &burst;
  burst.SetActive(false);
}

void BuildRunway(Scene& s) {
  Transform& t = s.CreateObject("BossRunway").GetTransform();
  // The meadow goes on past the backstop, with a strip under the bar.
  Part(t, "Meadow", PrimitiveType::Plane, {0, -0.02f, 90}, {7, 1, 8},
       SharedMaterial("Meadow", palette::kGround), -3);
  Part(t, "Strip", PrimitiveType::Plane, {0, 0, 79}, {0.3f, 1, 8.0f},
       SharedMaterial("Road", palette::kTrack), -2);
}

}  // namespace

vs::ZRBossBattle& BuildBossArena(Scene& s, Animator& cameraRig) {
  Engine::RegisterTemplate(kBossScoreObjectTemplate, &BuildScoreObject);
  BuildRunway(s);
  const Fighter hero = BuildHero(s);
  const Fighter boss = BuildBoss(s);

  SceneObject& barObject = s.CreateObject("MultiplicationBar");
  barObject.GetTransform().SetPosition(kBarStart);
  auto* bar = barObject.AddComponent<vs::ZRMultiplicationBar>();
  bar->distanceScore = 40;
  bar->distanceSpawn = kBarSpacing;
  bar->scoreObjectTemplate = {kBossScoreObjectTemplate};

  auto* battle = s.CreateObject("BossBattle").AddComponent<vs::ZRBossBattle>();
  battle->players[0] = {hero.root, hero.animator};
  battle->players[1] = {boss.root, boss.animator};
  battle->player = hero.root;
  battle->boss = boss.root;
  battle->speed = 3;
  battle->speedJump = 0.4f;
  battle->heightJump = AnimationCurve{{0, 0}, {0.5f, kJumpHeight}, {1, 0}};
  battle->heightJump.SmoothTangents();
  battle->cameraAnimator = &cameraRig;
  battle->multiplicationBar = bar;
  return *battle;
}

}  // namespace content::game
