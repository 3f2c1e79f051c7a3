/*
 * Builds a showcase scene in code: three lanes with walls, tanks and pickups, and a canvas of
 * sample interface elements over them. RegisterDemoScene hands the engine a builder that runs the
 * world half and then the interface half on the scene it is given. Both halves create objects
 * through small helpers that return the new object, so the caller can add components or adjust it.
 * The numbers shown are fixed samples; what changes is the turning objects, the minimap picture
 * and the click counter.
 */
#include "content/DemoScene.hpp"

#include <memory>
#include <string>

#include "content/game/Spinner.hpp"
#include "engine/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"
#include "engine/ui/WorldText.hpp"
#include "game/gameplay/GameplayTypes.hpp"

namespace content {

namespace {

using namespace engine;
using namespace engine::ui;

using content::game::Spinner;
using vs::VSColor;
using vs::VSColorValue;

// Turns slowly about the world's axes so the picture is alive.
void Spin(SceneObject& o, Vec3 degreesPerSecond) {
  auto* spinner = o.AddComponent<Spinner>();
  spinner->degreesPerSecond = degreesPerSecond;
  spinner->space = Space::World;
}

// Position and scale are local to the parent. Each block gets a material of its own, so
// recolouring one later leaves the others alone.
SceneObject& Block(Transform& parent, const char* name, PrimitiveType type, Vec3 at, Vec3 scale,
                   Color c) {
  auto& o = CreatePrimitive(type, name, &parent, std::make_shared<Material>(c, name));
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalScale(scale);
  return o;
}

void BuildWorld(Scene& s) {
  auto& cameraObject = s.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.GetTransform().SetPosition({0, 7.5f, -8});
  cameraObject.GetTransform().LookAt({0, 0, 5});
  auto* camera = cameraObject.AddComponent<Camera>();
  camera->fieldOfView = 55;
  camera->backgroundColor = Color::FromRgb(0x1d3354);

  auto& sun = s.CreateObject("Directional Light");
  sun.GetTransform().SetRotation(Quat::Euler(50, -30, 0));
  sun.AddComponent<Light>()->ambient = 0.5f;

  // This parent is left at its default transform, so the local positions given to the blocks below
  // can be read as world positions. A block whose centre is half its height up stands on the
  // ground at 0, as the kerbs do with 0.2 and 0.4.
  Transform& world = s.CreateObject("World").GetTransform();
  // The ground first, the lane lines on it next, whatever the distances.
  Block(world, "Track", PrimitiveType::Plane, {0, 0, 7}, {0.75f, 1, 2.4f}, Color::FromRgb(0x4d5866))
      .GetComponent<MeshRenderer>()
      ->sortingOrder = -2;
  // Lines at -1.25 and 1.25 with kerbs at -3.75 and 3.75 make three lanes 2.5 wide, centred on
  // -2.5, 0 and 2.5. The walls, tanks and pickups use those same centres, so a change of lane
  // width has to reach all of them.
  for (float x : {-1.25f, 1.25f})
    Block(world, "Lane Line", PrimitiveType::Box, {x, 0.01f, 7}, {0.08f, 0.02f, 24},
          Color::FromRgb(0xdfe6ee))
        .GetComponent<MeshRenderer>()
        ->sortingOrder = -1;
  for (float x : {-3.75f, 3.75f})
    Block(world, "Kerb", PrimitiveType::Box, {x, 0.2f, 7}, {0.3f, 0.4f, 24},
          Color::FromRgb(0x8a94a3));

  // Walls coming down the three lanes, hit points over the nearest.
  auto& redWall = Block(world, "Red Wall", PrimitiveType::Box, {2.5f, 0.6f, 3}, {2.1f, 1.2f, 0.8f},
                        VSColorValue(VSColor::Red));
  auto* hp = redWall.AddComponent<WorldText>("125");
  hp->offset = {0, 1.2f, 0};
  hp->characterSize = 0.9f;
  Block(world, "Blue Wall", PrimitiveType::Box, {-2.5f, 0.6f, 7}, {2.1f, 1.2f, 0.8f},
        VSColorValue(VSColor::Blue))
      .AddComponent<WorldText>("48")
      ->offset = {0, 1.2f, 0};
  Block(world, "Yellow Wall", PrimitiveType::Box, {0, 0.6f, 11}, {2.1f, 1.2f, 0.8f},
        VSColorValue(VSColor::Yellow))
      .AddComponent<WorldText>("7")
      ->offset = {0, 1.2f, 0};

  // Tanks at the near end, each with a tower of its lane's colour.
  for (int i = 0; i < vs::kLaneCount; ++i) {
    // Lanes 0, 1 and 2 land on -2.5, 0 and 2.5. The formula is laid out for three lanes; a fourth
    // would be placed at 5, beyond the kerb.
    float x = -2.5f + 2.5f * static_cast<float>(i);
    Block(world, "Tank", PrimitiveType::Box, {x, 0.35f, -1.2f}, {1.4f, 0.7f, 1.6f},
          Color::FromRgb(0x39424e));
    // The lane index is used directly as the colour, so the tower colours follow the order of the
    // VSColor values, and reordering those would repaint the towers.
    Block(world, "Tower", PrimitiveType::Cylinder, {x, 1.0f, -1.2f}, {0.8f, 0.3f, 0.8f},
          VSColorValue(static_cast<VSColor>(i)));
  }
  auto& coin = Block(world, "Coin", PrimitiveType::Cylinder, {-2.5f, 0.8f, 14}, {0.8f, 0.08f, 0.8f},
                     Color::FromRgb(0xffb000));
  // Tipped 90 degrees so the coin stands on its rim with a flat face towards the camera's end of
  // the track. The spin must then be about the world's vertical axis: about the coin's own Y axis,
  // which now points along the track, the turning would hardly show.
  coin.GetTransform().SetLocalRotation(Quat::Euler(90, 0, 0));
  Spin(coin, {0, 45, 0});
  Block(world, "Buff", PrimitiveType::Sphere, {2.5f, 0.8f, 16}, {1, 1, 1},
        Color::FromRgb(0x32d74b));
  Spin(Block(world, "Spinner", PrimitiveType::Box, {0, 1.2f, 18}, {1.2f, 1.2f, 1.2f},
             Color::FromRgb(0xbf5af2)),
       {30, 60, 0});
}

// The anchor is a fraction of the parent, with {0.5, 1} the middle of its top edge, and the
// position is an offset from there with y upwards. That is why labels at the top use a negative y
// and those at the bottom a positive one.
SceneObject& DemoLabel(Transform& parent, const std::string& text, int size, Vec2 anchor,
                       Vec2 rectSize, Vec2 position, bool bold = false) {
  auto& o = CreateUiObject("Text", parent);
  RectOf(o).Place(anchor, rectSize, position);
  auto* t = o.AddComponent<Text>(text, size);
  t->bold = bold;
  t->shadow = true;
  return o;
}

void BuildUi(Scene& s) {
  auto& canvas = CreateCanvas("Canvas", 0, &s);
  Transform& root = canvas.GetTransform();

  DemoLabel(root, "Vardo Siege", 60, {0.5f, 1}, {700, 80}, {0, -40}, true);
  DemoLabel(root, "демо сцена · demo scene", 28, {0.5f, 1}, {700, 40}, {0, -110});

  // Coins, top left.
  auto& coins = CreateUiObject("Coins", root);
  RectOf(coins).Place({0, 1}, {220, 64}, {24, -170});
  auto* coinsBg = coins.AddComponent<Image>();
  coinsBg->sprite = Sprites::RoundedRect(18);
  coinsBg->type = ImageType::Sliced;
  coinsBg->color = {0, 0, 0, 0.45f};
  // The icon and the amount are children of the panel and anchored to its left and right edges, so
  // moving the panel takes them along.
  auto& star = CreateUiObject("Icon", coins.GetTransform());
  RectOf(star).Place({0, 0.5f}, {44, 44}, {12, 0});
  auto* starImage = star.AddComponent<Image>();
  starImage->sprite = Sprites::Star(64);
  starImage->color = Color::FromRgb(0xffc400);
  auto& amount = DemoLabel(coins.GetTransform(), "1 250", 34, {1, 0.5f}, {150, 60}, {-12, 0}, true);
  // Aligned right so that a longer amount grows towards the icon and its last digit stays in
  // place.
  amount.GetComponent<Text>()->alignment = TextAnchor::MiddleRight;

  // The minimap: a second camera looking down into a texture, shown top right.
  auto target = std::make_shared<RenderTexture>(180, 240);
  auto& mapCamera = s.CreateObject("Minimap Camera");
  mapCamera.GetTransform().SetPosition({0, 22, 8});
  mapCamera.GetTransform().SetRotation(Quat::Euler(90, 0, 0));
  auto* mapCam = mapCamera.AddComponent<Camera>();
  mapCam->fieldOfView = 45;
  mapCam->backgroundColor = Color::FromRgb(0x0f1a2b);
  // With a target texture set, this camera draws there and leaves the screen to the main camera.
  mapCam->SetTargetTexture(target);
  auto& frame = CreateUiObject("Minimap Frame", root);
  RectOf(frame).Place({1, 1}, {190, 250}, {-24, -160});
  auto* frameImage = frame.AddComponent<Image>();
  frameImage->sprite = Sprites::RoundedRect(10);
  frameImage->type = ImageType::Sliced;
  frameImage->color = Color::FromRgb(0xdfe6ee);
  auto& map = CreateUiObject("Minimap", frame.GetTransform());
  // Five units off each side of the 190 by 250 frame leave 180 by 240, the texture's own size, so
  // the map is shown without stretching. Change the frame, the inset and the texture together.
  RectOf(map).Stretch(5, 5, 5, 5);
  map.AddComponent<RawImage>()->texture = target;

  // A gauge half filled, and a round timer three quarters full.
  auto& gauge = CreateUiObject("Gauge", root);
  RectOf(gauge).Place({0.5f, 0}, {460, 44}, {0, 330});
  auto* gaugeBg = gauge.AddComponent<Image>();
  gaugeBg->color = {0, 0, 0, 0.5f};
  auto& fill = CreateUiObject("Fill", gauge.GetTransform());
  // The inset leaves a border of the dark background around the bar: 452 of the 460 units are the
  // bar's full width, and fillAmount is a share of that, not of the whole gauge.
  RectOf(fill).Stretch(4, 4, 4, 4);
  auto* fillImage = fill.AddComponent<Image>();
  fillImage->color = Color::FromRgb(0x32d74b);
  fillImage->type = ImageType::Filled;
  fillImage->fillAmount = 0.5f;
  DemoLabel(gauge.GetTransform(), "энергия", 26, {0.5f, 0.5f}, {460, 44}, {0, 0}, true);

  auto& timer = CreateUiObject("Timer", root);
  RectOf(timer).Place({0, 0}, {110, 110}, {40, 300});
  auto* timerImage = timer.AddComponent<Image>();
  timerImage->sprite = Sprites::Circle(128);
  timerImage->color = Color::FromRgb(0xff9f0a);
  timerImage->type = ImageType::Filled;
  timerImage->fillMethod = FillMethod::Radial360;
  // The origin is stored as a plain int because its meaning depends on the fill method, so it has
  // to be an Origin360 value to go with Radial360. Three quarters full is 270 of the 360 degrees.
  timerImage->fillOrigin = static_cast<int>(Origin360::Top);
  timerImage->fillAmount = 0.75f;
  DemoLabel(timer.GetTransform(), "3", 48, {0.5f, 0.5f}, {110, 110}, {0, 0}, true);

  // A button that counts its clicks.
  auto& button = CreateUiObject("Button", root);
  RectOf(button).Place({0.5f, 0}, {360, 110}, {0, 150});
  auto* buttonImage = button.AddComponent<Image>();
  buttonImage->sprite = Sprites::RoundedRect(24);
  buttonImage->type = ImageType::Sliced;
  buttonImage->color = Color::FromRgb(0xff6b1a);
  auto* b = button.AddComponent<Button>();
  DemoLabel(button.GetTransform(), "Нажми!", 44, {0.5f, 0.5f}, {360, 110}, {0, 0}, true);
  auto& counter = DemoLabel(root, "нажатий: 0", 28, {0.5f, 0}, {400, 40}, {0, 90});
  // The handler can outlive this function and perhaps the label too, so it holds a Ref and tests
  // it before use instead of keeping a plain reference.
  Ref<Text> counterText = counter.GetComponent<Text>();
  // The count sits behind a shared pointer because a lambda that is not mutable cannot change its
  // own captured values, and because copies of the handler then share one count. It is raised
  // before it is printed, so the first click shows 1.
  auto clicks = std::make_shared<int>(0);
  b->onClick += [counterText, clicks] {
    if (counterText) counterText->text = "нажатий: " + std::to_string(++*clicks);
  };
}

}  // namespace

// Can be called repeatedly: once the name is registered, further calls change nothing.
void RegisterDemoScene() {
  if (engine::Engine::SceneRegistered(kDemoSceneName)) return;
  engine::Engine::RegisterScene(kDemoSceneName, [](engine::Scene& s) {
    BuildWorld(s);
    BuildUi(s);
  });
}

}  // namespace content
