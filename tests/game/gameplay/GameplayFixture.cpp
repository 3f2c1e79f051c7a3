/*
 * Builds the small scene the gameplay tests run in and supplies the helpers that drive it. The
 * constructor redirects the resources, registers the object templates, puts settings into the
 * resource cache and lays out lanes, portals, camera and UI, but creates no manager. That leaves a
 * test free to install levels or stored progress first and then call StartManager, after which the
 * tanks and the state helpers can be used. Resource root and time scale are shared by the whole
 * process, so the destructors restore them.
 */
#include "game/gameplay/GameplayFixture.hpp"

#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/ui/UiObjects.hpp"
#include "engine/ui/WorldText.hpp"
#include "game/walls/VSDamageText.hpp"

namespace gameplay_test {

using namespace engine;
using vs::VSColor;

namespace {

// Each builder runs when its template is instantiated, so every instance gets children and
// components of its own. Templates refer to one another by name, which lets GT.Wall mention
// GT.Decal before that one is registered.
void RegisterTemplates() {
  Engine::RegisterTemplate("GT.Shot", [](SceneObject& root) {
    root.SetTag("Fire");
    root.AddComponent<SphereCollider>(0.2f, Vec3{}, true);
    root.AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveType::Sphere));
    root.AddComponent<MeshRenderer>();
    auto* fire = root.AddComponent<vs::VSFire>();
    // The slot index is the numeric colour value, the same 0 to 2 that the towers below are cast
    // from.
    for (int c = 0; c < 3; ++c) {
      SceneObject& effect = root.CreateChild("Effect" + std::to_string(c));
      effect.SetActive(false);
      fire->particel[static_cast<std::size_t>(c)] = &effect;
    }
  });
  Engine::RegisterTemplate("GT.Tank", [](SceneObject& root) {
    root.SetTag("Tank");
    root.AddComponent<BoxCollider>(Vec3{2, 1.5f, 2}, Vec3{0, 0.75f, 0});
    auto* tank = root.AddComponent<vs::Tanks>();
    SceneObject& mount = root.CreateChild("Mount");
    mount.GetTransform().SetLocalPosition({0, 1.5f, 0});
    tank->myTower = &mount;
    tank->fireTemplate = {"GT.Shot"};
  });
  for (int c = 0; c < 3; ++c) {
    // The index is captured by value because the builder runs after the loop has ended, when a
    // reference to c would dangle.
    Engine::RegisterTemplate("GT.Tower" + std::to_string(c), [c](SceneObject& root) {
      auto* tower = root.AddComponent<vs::Tower>();
      tower->color = static_cast<VSColor>(c);
      SceneObject& muzzle = root.CreateChild("Muzzle");
      muzzle.GetTransform().SetLocalPosition({0, 0, 0.6f});
      tower->pointShot = &muzzle;
      SceneObject& ready = root.CreateChild("Ready");
      tower->particleState = &ready;
    });
  }
  Engine::RegisterTemplate("GT.Wall", [](SceneObject& root) {
    root.SetTag("Wall");
    root.AddComponent<BoxCollider>(Vec3{2, 1.5f, 0.5f}, Vec3{0, 0.75f, 0}, true);
    root.AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveType::Box));
    auto* renderer = root.AddComponent<MeshRenderer>();
    auto* wall = root.AddComponent<vs::Wall>();
    // Levels multiply this base: a factorHeals of 2 gives a wall of 10 hit points, and a factor of
    // 6 gives 30.
    wall->defaultHeals = 5;
    wall->renderer = renderer;
    // The materials are created inside the builder, so no two walls share one and a change to one
    // wall's material cannot recolour another.
    wall->blueMaterial = std::make_shared<Material>(vs::VSColorValue(VSColor::Blue), "blue");
    wall->yellowMaterial = std::make_shared<Material>(vs::VSColorValue(VSColor::Yellow), "yellow");
    wall->redMaterial = std::make_shared<Material>(vs::VSColorValue(VSColor::Red), "red");
    wall->textHeals = root.CreateChild("Heals").AddComponent<ui::WorldText>();
    wall->textSymbol = root.CreateChild("Symbol").AddComponent<ui::WorldText>();
    wall->decalTemplate = {"GT.Decal"};
    wall->particleDestroy = {"GT.Burst"};
    wall->textDamage = {"GT.Label"};
    SceneObject& damage = root.CreateChild("Damage");
    // The damage and heal effects start inactive, so a test that finds one active knows it was
    // switched on during play.
    damage.SetActive(false);
    wall->particleDamage = &damage;
    SceneObject& heal = root.CreateChild("Heal");
    heal.SetActive(false);
    wall->particleHeal = &heal;
  });
  Engine::RegisterTemplate("GT.Coin", [](SceneObject& root) {
    root.AddComponent<SphereCollider>(0.4f, Vec3{}, true);
    root.AddComponent<vs::Coin>()->explosionEffect = {"GT.Burst"};
  });
  Engine::RegisterTemplate("GT.Decal", [](SceneObject& root) {
    root.SetName("Decal");
    SceneObject& quad = root.CreateChild("Quad");
    quad.AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveType::Quad));
    quad.AddComponent<MeshRenderer>();
  });
  Engine::RegisterTemplate("GT.Burst", [](SceneObject& root) { root.SetName("Burst"); });
  Engine::RegisterTemplate("GT.Label", [](SceneObject& root) {
    root.SetName("Label");
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Text>();
    root.AddComponent<vs::VSDamageText>();
  });
}

}  // namespace

// The old root is saved before it is replaced. Clearing the cache as well keeps an asset loaded
// earlier under the same name from being returned instead of one from the new folder.
EmptyResources::EmptyResources(const std::filesystem::path& dir) : previous_(Resources::Root()) {
  std::filesystem::create_directories(dir);
  Resources::Clear();
  Resources::SetRoot(dir);
}

// Locals are destroyed in reverse order, so a TestWorld declared before this object is still alive
// while the root is put back.
EmptyResources::~EmptyResources() {
  Resources::Clear();
  Resources::SetRoot(previous_);
}

// The resource folder stays empty, so whatever a test needs from it is put into the cache by hand.
// The world member is declared before previousResources_ and is therefore already built when the
// root is saved.
GameplayWorld::GameplayWorld() : previousResources_(Resources::Root()) {
  std::filesystem::create_directories(world.DataDir() / "resources");
  Resources::Clear();
  Resources::SetRoot(world.DataDir() / "resources");
  RegisterTemplates();
  world.OpenEmptyScene();

  settings = std::make_shared<vs::ZRGameManagerSO>();
  settings->tankTemplates = {TemplateRef{"GT.Tank"}, TemplateRef{"GT.Tank"},
                             TemplateRef{"GT.Tank"}};
  settings->towerTemplates = {TemplateRef{"GT.Tower0"}, TemplateRef{"GT.Tower1"},
                              TemplateRef{"GT.Tower2"}};
  // The fixture keeps its own pointer to the cached settings, so a button pressed on them in a
  // test reaches the manager that loaded them.
  Resources::Put<vs::ZRGameManagerSO>(vs::ZRGameManagerSO::AssetName, settings);

  SceneObject& tanks = CreateObject("PointSpawnTank");
  SceneObject& walls = CreateObject("PointSpawnWall");
  // The child index is the lane index: tests expect Tank(i) at kLaneX[i] with its target at the
  // wall point's z of 25.
  for (int i = 0; i < 3; ++i) {
    CreateObject("Tank" + std::to_string(i), &tanks.GetTransform())
        .GetTransform()
        .SetPosition({kLaneX[i], 0, 0});
    CreateObject("Wall" + std::to_string(i), &walls.GetTransform())
        .GetTransform()
        .SetPosition({kLaneX[i], 0, 25});
  }

  SceneObject& portalRoot = CreateObject("Portal");
  portal = portalRoot.AddComponent<vs::VSPortal>();
  for (int i = 0; i < 3; ++i) {
    SceneObject& lane = CreateObject("Lane" + std::to_string(i), &portalRoot.GetTransform());
    // Half a turn about y points the lane's forward axis from z = 20 back towards z = 0, where the
    // tanks stand.
    lane.GetTransform().SetPositionAndRotation({kLaneX[i], 0, 20}, Quat::Euler(0, 180, 0));
    portal->portals[static_cast<std::size_t>(i)] = &lane;
    portal->objectsPortal[static_cast<std::size_t>(i)] = lane.AddComponent<vs::VSPortalObject>();
  }

  SceneObject& cam = CreateObject("MainCamera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 9, -7});
  // The position has to be set first, since the view direction is worked out from it: 9 down over
  // 10 forward, about 42 degrees below the horizon.
  cam.GetTransform().LookAt(Vec3{0, 0, 3});
  camera = cam.AddComponent<Camera>();

  SceneObject& canvas = ui::CreateCanvas("Canvas");
  ui = CreateObject("UiManager").AddComponent<vs::VSUiManager>();
  ui->tapUpgrade = &ui::CreateUiObject("tapUpgrade", canvas.GetTransform());
  ui->coinsUiText =
      ui::CreateUiObject("coinsUiText", canvas.GetTransform()).AddComponent<ui::Text>();
  damageLabels = &ui::CreateUiObject("contenSpawnUI", canvas.GetTransform());
  ui->contenSpawnUI = damageLabels;
}

// Tests may end paused or on a result panel with the time scale at 0, which would freeze the next
// test's clock. This body runs before the members are destroyed, so the world still exists here.
GameplayWorld::~GameplayWorld() {
  Time::SetTimeScale(1);
  Resources::Clear();
  Resources::SetRoot(previousResources_);
}

// The condition is tested before each step, so one that already holds returns 0. A return of
// maxFrames means the limit was reached, so callers compare the result with it. At 50 frames a
// second the default of 500 is ten seconds.
int GameplayWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
  int frames = 0;
  while (!done() && frames < maxFrames) {
    world.Step(1);
    ++frames;
  }
  return frames;
}

// The manager pointer is null until this runs, so Tank() and EnterGame() may only be used
// afterwards. Levels and stored progress belong before it, because the first frames read them.
void GameplayWorld::StartManager(int frames) {
  manager = CreateObject("GameManager").AddComponent<vs::ZRGameManager>();
  world.Step(frames);
}

// Sets the state directly, so no level is generated. A failed ASSERT returns from this helper
// only, not from the calling test.
void GameplayWorld::EnterGame() {
  manager->SetGameplayState(vs::GameplayState::Game);
  world.Step(2);
  ASSERT_EQ(manager->CurrentGameplayState(), vs::GameplayState::Game);
}

// The database must be in the cache before LoadDataBase looks for it. The fixture keeps a pointer
// so that tests can compare the running level with the entries installed here.
void GameplayWorld::InstallLevels(std::vector<vs::Level> levels) {
  dataBase = std::make_shared<vs::LevelDataBase>();
  dataBase->levels = std::move(levels);
  Resources::Put<vs::LevelDataBase>(vs::LevelDataBase::AssetName, dataBase);
  vs::VSLevelConstruct::InstantiateSingleton(true);
  vs::VSLevelConstruct::Instance()->LoadDataBase();
}

vs::LevelObject GameplayWorld::Object(const std::string& templateName,
                                      vs::LevelObject::TypeObject type, int lane, VSColor color,
                                      float timeSpawn) {
  vs::LevelObject o;
  o.ObjectTemplate = {templateName};
  o.Type = type;
  o.IdRoad = lane;
  o.colorRoad = color;
  o.TimeSpawn = timeSpawn;
  return o;
}

// Aims 0.75 above the origin, the centre of the tank's collider, so that a press there lands on
// the body and not at its base. The depth in p.z is dropped.
Vec2 GameplayWorld::ScreenOf(const vs::Tanks& tank) const {
  Vec3 p = camera->WorldToScreenPoint(tank.GetTransform().Position() + Vec3{0, 0.75f, 0});
  return {p.x, p.y};
}

// Colour and hit points are written after Init, so the caller's values are the last ones set.
vs::Wall& GameplayWorld::MakeWall(Vec3 at, VSColor color, int heals) {
  SceneObject* o = Engine::Get().Instantiate("GT.Wall", at, Quat::Euler(0, 180, 0));
  auto* wall = o->GetComponent<vs::Wall>();
  wall->Init();
  wall->SetColor(color);
  wall->SetHeals(heals);
  return *wall;
}

// The shot is created far from the lanes so that it touches nothing until a test moves it.
SceneObject& GameplayWorld::MakeShot(VSColor color, int damage) {
  SceneObject* o = Engine::Get().Instantiate("GT.Shot", Vec3{50, 50, 50}, Quat::Identity());
  auto* fire = o->GetComponent<vs::VSFire>();
  fire->Init(color);
  fire->damage = damage;
  return *o;
}

}  // namespace gameplay_test
