#include "content/game/GameScene.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "content/game/AbilityTemplates.hpp"
#include "content/game/BossArena.hpp"
#include "content/game/DuelArena.hpp"
#include "content/game/GameEffects.hpp"
#include "content/game/GameInput.hpp"
#include "content/game/GameLook.hpp"
#include "content/game/GameMusic.hpp"
#include "content/game/GameSounds.hpp"
#include "content/game/GameUi.hpp"
#include "content/game/SaveNotice.hpp"
#include "engine/Engine.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/camera/VSCameraState.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/settings/VSSettings.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "game/upgrades/ZRUpgrade.hpp"
#include "game/walls/VSPortal.hpp"
#include "game/walls/VSPortalObject.hpp"

namespace content {

namespace {

using namespace engine;
using namespace content::game;

// Behind and above the tanks, looking down the lanes: the tanks at the bottom of the screen,
// the portals at the top. The lobby's pose looks a little further down, at the tanks.
constexpr Vec3 kCameraPosition{0, 13.5f, -14.5f};
constexpr float kGamePitch = 26.0f;
constexpr float kMenuPitch = 43.0f;
constexpr float kFieldOfView = 42.0f;

// Passive buffs granted by daily rewards, by their stored ID (1 to 4).
constexpr const char* kPassiveBuffs[] = {"PassiveSpeedFire", "PassiveBustDamage",
                                         "PassiveTimeDilation", "PassiveStarKiller"};
// One gun upgrade per tank, in lane order.
constexpr const char* kUpgrades[] = {"UpgradeGunLeft", "UpgradeGunMiddle", "UpgradeGunRight"};

// The boss fight's view: lower, nearer and from the side, on both fighters where they meet.
constexpr Vec3 kBossCameraPosition{9.0f, 9.0f, -1.0f};
constexpr Vec3 kBossLookAt{0, 3.0f, 13.0f};
constexpr float kRigEaseRate = 3.0f;  // per second: about a second to settle

// The rig carries the pose turning (VSCameraState) and the "BossBattle" animator; the camera is
// its first child. While the animator is on, its motion owns the rig's place: home, or the
// fight's view. The battle switches it off for the boss's flight and moves the rig itself.
vs::VSCameraState& BuildCamera(Scene& s, Animator*& rigAnimator) {
  SceneObject& rig = s.CreateObject("CameraRig");
  rig.GetTransform().SetPositionAndRotation(kCameraPosition, Quat::Euler(kMenuPitch, 0, 0));
  SceneObject& o = rig.CreateChild("Main Camera");
  o.SetTag("MainCamera");
  auto* camera = o.AddComponent<Camera>();
  camera->fieldOfView = kFieldOfView;
  camera->nearClipPlane = 0.5f;
  camera->farClipPlane = 120;
  camera->backgroundColor = palette::kSky;
  o.AddComponent<AudioListener>();
  auto* state = rig.AddComponent<vs::VSCameraState>();
  SceneObject& menu = s.CreateObject("posMenu");
  menu.GetTransform().SetPositionAndRotation(kCameraPosition, Quat::Euler(kMenuPitch, 0, 0));
  SceneObject& game = s.CreateObject("posGame");
  game.GetTransform().SetPositionAndRotation(kCameraPosition, Quat::Euler(kGamePitch, 0, 0));
  state->posMenu = &menu;
  state->posGame = &game;

  rigAnimator = rig.AddComponent<Animator>();
  rigAnimator->AddParameter("BossBattle", AnimatorParameterType::Bool);
  rigAnimator->SetMotion([](const std::string&, const AnimatorParameter&) {},
                         [animator = Ref<Animator>(rigAnimator), rigRef = Ref<SceneObject>(&rig),
                          cameraRef = Ref<SceneObject>(&o)](float dt) {
                           if (!animator || !rigRef || !cameraRef) return;
                           const bool fight = animator->GetBool("BossBattle");
                           const float t = 1.0f - std::exp(-kRigEaseRate * dt);
                           Transform& r = rigRef->GetTransform();
                           Transform& c = cameraRef->GetTransform();
                           const Vec3 home = fight ? kBossCameraPosition : kCameraPosition;
                           // The rig keeps its pose turning; the camera turns on it towards the
                           // fight.
                           const Quat look =
                               fight ? r.Rotation().Inverse() *
                                           Quat::LookRotation(kBossLookAt - kBossCameraPosition)
                                     : Quat::Identity();
                           // Settled (nearly every frame of play): nothing to move.
                           if (Vec3::Distance(r.Position(), home) < 1e-4f &&
                               Vec3::Distance(c.LocalPosition(), Vec3::Zero()) < 1e-4f &&
                               std::abs(Quat::Dot(c.LocalRotation(), look)) > 1.0f - 1e-7f)
                             return;
                           r.SetPosition(Vec3::Lerp(r.Position(), home, t));
                           c.SetLocalRotation(Quat::Slerp(c.LocalRotation(), look, t));
                           c.SetLocalPosition(Vec3::Lerp(c.LocalPosition(), Vec3::Zero(), t));
                         });
  return *state;
}

void BuildTrack(Scene& s) {
  SceneObject& sun = s.CreateObject("Sun");
  sun.GetTransform().SetRotation(Quat::Euler(55, -35, 0));
  auto* light = sun.AddComponent<Light>();
  light->ambient = 0.55f;

  Transform& world = s.CreateObject("Track").GetTransform();
  // Ground first, then the markings lying on it: the painter's order cannot sort flat overlaps.
  Part(world, "Meadow", PrimitiveType::Plane, {0, -0.02f, 12}, {7, 1, 7},
       SharedMaterial("Meadow", palette::kGround), -3);
  Part(world, "Road", PrimitiveType::Plane, {0, 0, 12}, {0.84f, 1, 4.0f},
       SharedMaterial("Road", palette::kTrack), -2);
  // The dashes and posts never move: each set is one mesh, drawn as one.
  std::vector<BoxPart> dashes, posts;
  for (float x : {-1.3f, 1.3f})
    for (int dash = 0; dash < 13; ++dash)
      dashes.push_back({{x, 0.01f, -1.5f + 2.2f * static_cast<float>(dash)}, {0.1f, 0.02f, 1.2f}});
  for (float x : {-4.3f, 4.3f})
    for (int post = 0; post < 7; ++post)
      posts.push_back(
          {{x * 1.08f, 0.5f, 1.0f + 4.0f * static_cast<float>(post)}, {0.3f, 1.0f, 0.3f}});
  Part(world, "Lane Lines", MergedBoxes("Lane lines", dashes), {}, {1, 1, 1},
       SharedMaterial("Lane line", palette::kLaneLine), -1);
  Part(world, "Posts", MergedBoxes("Posts", posts), {}, {1, 1, 1},
       SharedMaterial("Post", Color::FromRgb(0xf2f2f2)));
  for (float x : {-4.3f, 4.3f})
    Part(world, "Kerb", PrimitiveType::Box, {x, 0.15f, 10}, {0.35f, 0.3f, 36},
         SharedMaterial("Kerb", palette::kKerb));

  // The backstop behind the portals: shots that got through stop here.
  SceneObject& stone = world.Owner().CreateChild("Stone");
  stone.SetTag("Stone");
  stone.GetTransform().SetLocalPosition({0, 0, kStoneZ});
  stone.AddComponent<BoxCollider>(Vec3{9, 4, 1}, Vec3{0, 2, 0});
  for (int i = 0; i < 7; ++i) {
    const float x = -3.9f + 1.3f * static_cast<float>(i);
    const float h = 2.2f + 0.5f * static_cast<float>((i * 5) % 3);
    Part(stone.GetTransform(), "Block", PrimitiveType::Box, {x, h * 0.5f, 0}, {1.25f, h, 1.0f},
         SharedMaterial(i % 2 ? "Stone dark" : "Stone",
                        i % 2 ? Color::FromRgb(0x7a7468) : palette::kStone));
  }
}

void BuildLanes(Scene& s) {
  SceneObject& tanks = s.CreateObject("PointSpawnTank");
  SceneObject& walls = s.CreateObject("PointSpawnWall");
  for (int i = 0; i < vs::kLaneCount; ++i) {
    const float x = kLaneX[i];
    tanks.CreateChild("Lane" + std::to_string(i)).GetTransform().SetLocalPosition({x, 0, 0});
    // The tanks aim a little above the ground at the far end, so a shot crosses every wall.
    walls.CreateChild("Lane" + std::to_string(i))
        .GetTransform()
        .SetLocalPosition({x, 0.5f, kPortalZ});
  }

  SceneObject& portalRoot = s.CreateObject("Portals");
  auto* portal = portalRoot.AddComponent<vs::VSPortal>();
  for (int i = 0; i < vs::kLaneCount; ++i) {
    SceneObject& lane = portalRoot.CreateChild("Portal" + std::to_string(i));
    // Facing the tanks: what comes out walks down the lane.
    lane.GetTransform().SetLocalPosition({kLaneX[i], 0, kPortalZ});
    lane.GetTransform().SetLocalRotation(Quat::Euler(0, 180, 0));
    portal->portals[static_cast<std::size_t>(i)] = &lane;
    if (SceneObject* model = Engine::Get().Instantiate(templates::kPortal, &lane.GetTransform()))
      portal->objectsPortal[static_cast<std::size_t>(i)] =
          model->GetComponent<vs::VSPortalObject>();
  }
}

void BuildSystems(Scene& s, const GameUiParts& ui) {
  SceneObject& sound = s.CreateObject("SoundManager");
  auto* source = sound.AddComponent<AudioSource>();
  auto* manager = sound.AddComponent<vs::VSSoundManager>();
  manager->audioSource = source;
  FillSounds(*manager);
  // The settings panel switches the music source on and off.
  engine::AudioSource* music = AddGameMusic(s);
  if (ui.settings) ui.settings->musicListener = music;

  auto* buffs = s.CreateObject("BuffManager").AddComponent<vs::VSMyBuff>();
  buffs->cellBuffTemplate = {templates::kBuffCell};
  buffs->contentBuff = ui.activeBuffCells;
  buffs->ContentPassBuff = ui.passiveBuffCells;
  for (const char* name : kPassiveBuffs)
    if (vs::VSBuff* b = vs::VSBuff::Load(name))
      buffs->pasBuff.push_back(b);  // a missing one was reported

  auto* upgrades = s.CreateObject("UpgradeManager").AddComponent<vs::ZRUpgrade>();
  upgrades->upgradeUiTemplate = {templates::kUpgradeRow};
  upgrades->content = ui.upgradeRows;
  // Kept in tank order even when one is missing (reported; that tank then shoots for 1).
  for (const char* name : kUpgrades) upgrades->upgrades.push_back(vs::Upgrade::Load(name));

  // Last: on its first frame it finds everything above and opens the lobby.
  s.CreateObject("GameManager").AddComponent<vs::ZRGameManager>();
}

void BuildGameScene(Scene& s) {
  // The tank-pick layer must have its name before the gameplay settings are read.
  LayerMask::SetLayerName(kTankLayer, "Tank");
  LayerMask::SetLayerName(kShotLayer, "Shot");
  // A shot only ever reacts to what it flies into, never to the shot beside it.
  Physics::IgnoreLayerCollision(kShotLayer, kShotLayer);
  Animator* cameraRig = nullptr;
  vs::VSCameraState& camera = BuildCamera(s, cameraRig);
  BuildTrack(s);
  BuildLanes(s);
  BuildBossArena(s, *cameraRig);
  BuildMortarBattery(s);
  BuildDuelArena(s);
  const GameUiParts ui = BuildGameUi(s, &camera);
  AddSaveNotice(ui);
  AddGameEffects(s, *ui.canvas);
  BuildSystems(s, ui);
  AddGameInput(s);
}

}  // namespace

void RegisterGameScene() {
  // The music is composed while the splash plays.
  ComposeGameMusic();
  Engine::RegisterScene(kGameSceneName, &BuildGameScene);
}

}  // namespace content
