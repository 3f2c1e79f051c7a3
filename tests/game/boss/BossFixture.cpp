/*
 * Builds in code the small scenes that the boss tests run on, with the components wired by hand.
 * RegisterScoreTemplate supplies the objects the multiplication bar is made of. BossStage::Build
 * places rig, hero, boss and bar and then points the battle at them, while BossGauges::Build adds
 * a canvas with three images and the UI manager that holds them. Both leave plain pointers in
 * their structs, which are good only while the scene lives.
 */
#include "game/boss/BossFixture.hpp"

#include <memory>

#include "engine/render/Material.hpp"
#include "engine/render/Primitives.hpp"
#include "engine/ui/UiObjects.hpp"
#include "engine/ui/WorldText.hpp"

namespace boss_test {

using namespace engine;

void RegisterScoreTemplate() {
  Engine::RegisterTemplate(kScoreTemplate, [](SceneObject& root) {
    auto* score = root.AddComponent<vs::ZRScoreObject>();
    score->defaultMaterial = std::make_shared<Material>();
    score->selectMaterial = std::make_shared<Material>();
    SceneObject& tile =
        CreatePrimitive(PrimitiveType::Box, "Tile", &root.GetTransform(), score->defaultMaterial);
    score->meshRenderer = tile.GetComponent<Renderer>();
    score->text = root.AddComponent<ui::WorldText>();
    SceneObject& burst = root.CreateChild("Particle");
    score->particleObject = &burst;
    // Starts inactive, so that a test can tell a lit object by its burst being active.
    burst.SetActive(false);
  });
}

void BossStage::Build(float barZ) {
  // The bar makes its objects from this template name in its first frames, so the template has to
  // be registered before the world steps.
  RegisterScoreTemplate();
  SceneObject& rigObject = CreateObject("Rig");
  rigObject.CreateChild("Camera");
  rig = rigObject.AddComponent<Animator>();

  SceneObject& heroObject = CreateObject("Hero");
  hero = heroObject.AddComponent<Animator>();
  SceneObject& bossObject = CreateObject("Boss");
  bossObject.GetTransform().SetPosition({0, 0, 20});
  boss = bossObject.AddComponent<Animator>();

  SceneObject& barObject = CreateObject("Bar");
  barObject.GetTransform().SetPosition({0, 0, barZ});
  bar = barObject.AddComponent<vs::ZRMultiplicationBar>();
  bar->scoreObjectTemplate = {kScoreTemplate};

  battle = CreateObject("BossBattle").AddComponent<vs::ZRBossBattle>();
  battle->players[0] = {&heroObject, hero};
  battle->players[1] = {&bossObject, boss};
  battle->player = &heroObject;
  battle->boss = &bossObject;
  battle->heightJump = AnimationCurve{{0, 0}, {0.5f, 2}, {1, 0}};
  battle->cameraAnimator = rig;
  battle->multiplicationBar = bar;
}

void BossGauges::Build() {
  SceneObject& canvas = ui::CreateCanvas("Canvas");
  ui = CreateObject("UiManager").AddComponent<vs::VSUiManager>();
  ui->healsPlayerBossBattle =
      ui::CreateUiObject("healsPlayer", canvas.GetTransform()).AddComponent<ui::Image>();
  ui->healsBossBossBattle =
      ui::CreateUiObject("healsBoss", canvas.GetTransform()).AddComponent<ui::Image>();
  ui->energyBossBattle =
      ui::CreateUiObject("energy", canvas.GetTransform()).AddComponent<ui::Image>();
}

}  // namespace boss_test
