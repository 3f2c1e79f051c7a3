#include "content/GameSceneFixture.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "content/game/GameLook.hpp"
#include "content/game/GameScene.hpp"
#include "engine/Resources.hpp"
#include "engine/Time.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/ui/Button.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/VSLevelConstruct.hpp"
#include "game/onboarding/VSOnBoarding.hpp"
#include "game/tanks/Tower.hpp"
#include "game/ui/VSGameSettings.hpp"
#include "game/ui/VSUiLoader.hpp"
#include "game/walls/Wall.hpp"

namespace content_test {

using namespace engine;

// The authored assets of the source tree, read afresh (some carry run-time state).
GameSceneWorld::FreshResources::FreshResources() { Resources::Clear(); }
GameSceneWorld::FreshResources::~FreshResources() {
  Resources::Clear();
  LayerMask::ResetLayerNames();
}

GameSceneWorld::GameSceneWorld() {
  content::RegisterGameTemplates();
  content::RegisterGameScene();
}

// The time scale is global, so a test that ends while play is slowed or paused would otherwise
// pass that on to the next one.
GameSceneWorld::~GameSceneWorld() { Time::SetTimeScale(1); }

void GameSceneWorld::OpenGame() {
  if (tutorialSeen)
    for (const std::string_view key : {vs::ZRGameManager::OnBoardKey, vs::VSOnBoarding::BossCardKey,
                                       vs::VSOnBoarding::DuelCardKey})
      world.Store().SaveBool(key, true);
  world.Engine().LoadFirstScene(content::kGameSceneName);
  // What the loader starts behind the splash before the game scene opens.
  vs::VSGameSettings::InstantiateSingleton(true);
  vs::VSLevelConstruct::InstantiateSingleton(true);
  world.Step();
  vs::VSUiLoader::Initialize();
  ASSERT_TRUE(
      StepUntil([] { return vs::ZRGameManager::CurrentState() == vs::GameplayState::Lobby; }, 1));
  world.Step();
}

bool GameSceneWorld::StepUntil(const std::function<bool()>& done, double maxSeconds) {
  // One second is 60 steps. The condition is tested before each step and once more after the last,
  // so one that already holds costs no step, and one met by the final step still counts.
  const auto frames = static_cast<int>(maxSeconds * 60);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    world.Step();
  }
  return done();
}

Vec2 GameSceneWorld::ScreenOf(const vs::Tanks& tank) const {
  const Vec3 p =
      Camera::Main()->WorldToScreenPoint(tank.GetTransform().Position() + Vec3{0, 0.7f, 0});
  return {p.x, p.y};
}

void GameSceneWorld::Click(const std::string& objectName) {
  SceneObject* o = Find(objectName);
  ASSERT_NE(o, nullptr) << objectName;
  auto* button = o->GetComponent<ui::Button>();
  ASSERT_NE(button, nullptr) << objectName;
  button->Click();
}

std::unique_ptr<Texture2D> GameSceneWorld::Shot(const std::string& name) {
  auto* render = world.Engine().GetSystem<RenderSystem>();
  EXPECT_NE(render, nullptr);
  if (!render) return nullptr;
  render->SetBackend(engine::platform::Current().display->OpenSurface());
  EXPECT_TRUE(render->Draws());
  world.Step();
  auto image = render->CaptureScreen();
  render->SetBackend(nullptr);
  EXPECT_TRUE(image);
  if (image)
    if (const char* dir = std::getenv("VARDO_SHOT_DIR"))
      Screenshot::SavePng(*image, std::filesystem::path(dir) / (name + ".png"));
  return image;
}

int GameSceneWorld::CountNear(const Texture2D& image, Color target, int tolerance) {
  // Each channel is compared separately and alpha is ignored: with tolerance 40, a target red of
  // 150 accepts 110 to 190.
  const Color32 t = Color32::From(target);
  int n = 0;
  for (const Color32& c : image.GetPixels32())
    if (std::abs(c.r - t.r) <= tolerance && std::abs(c.g - t.g) <= tolerance &&
        std::abs(c.b - t.b) <= tolerance)
      ++n;
  return n;
}

void GameSceneWorld::HoldTank(int lane, double seconds) {
  // The pointer is moved and one frame stepped before the press starts, so the press finds the new
  // position. After that every frame is followed by one OnPressing call.
  InputSystem::Current()->InjectMouseMove(ScreenOf(Tank(lane)));
  world.Step();
  Manager().OnPressStarted();
  const auto frames = static_cast<int>(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    world.Step();
    Manager().OnPressing();
  }
  Manager().OnPressEnd();
}

void GameSceneWorld::PlaySmartly(double seconds) {
  // The end is checked only between actions, so the last hold or swipe may run past it.
  const double end = Time::GameTime() + seconds;
  while (Time::GameTime() < end && Manager().CurrentGameplayState() == vs::GameplayState::Game) {
    const vs::Level* level = Manager().CurrentGameLevel();
    const vs::Wall* nearest = nullptr;
    if (level)
      for (const auto& o : level->LevelObjects) {
        // Objects not yet spawned or already switched off are passed over.
        SceneObject* instance = o.CurrentObject();
        const vs::Wall* wall =
            instance && instance->ActiveSelf() ? instance->GetComponent<vs::Wall>() : nullptr;
        if (wall &&
            (!nearest || wall->GetTransform().Position().z < nearest->GetTransform().Position().z))
          nearest = wall;
      }
    if (!nearest) {
      // Game time must still advance when no wall is in sight, or the loop would not end.
      world.StepSeconds(0.2);
      continue;
    }
    // The nearest lane centre wins, and a tie keeps the lower lane.
    int lane = 0;
    for (int i = 1; i < 3; ++i)
      if (std::abs(nearest->GetTransform().Position().x - content::game::kLaneX[i]) <
          std::abs(nearest->GetTransform().Position().x - content::game::kLaneX[lane]))
        lane = i;
    if (Tank(lane).targetTower && Tank(lane).targetTower->color == nearest->Color()) {
      HoldTank(lane, 0.4);
    } else {
      // One swipe may not bring the right colour; after the wait the loop looks at the walls and
      // towers afresh and swipes again if needed.
      Manager().OnSwiped(vs::VSPlayerTankInputSystem::SwipeType::Left);
      world.StepSeconds(0.45);
    }
  }
}

}  // namespace content_test
