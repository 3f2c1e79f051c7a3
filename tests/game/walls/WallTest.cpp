#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/Text.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/gameplay/VSHaptics.hpp"
#include "game/walls/Buff.hpp"
#include "game/walls/VSDamageText.hpp"

namespace gameplay_test {
namespace {

using namespace engine;
using vs::VSColor;
using vs::Wall;

// A level in play with one wall (the walls here are placed by hand, the level only counts).
class WallWorld : public GameplayWorld {
 protected:
  void SetUp() override {
    vs::Level level;
    level.LevelObjects = {
        Object("GT.Coin", vs::LevelObject::TypeObject::Money, 0, VSColor::Blue, 30),
        Object("GT.Coin", vs::LevelObject::TypeObject::Money, 0, VSColor::Blue, 30)};
    InstallLevels({level});
    StartManager();
    settings->ButtonStartGame();
    world.Step(4);
    ASSERT_NE(manager->CurrentGameLevel(), nullptr);
    vs::VSHaptics::ResetCounts();
  }
  vs::Level& CurrentLevel() { return *manager->CurrentGameLevel(); }
  // The texts of the labels on screen (more wait hidden, made ahead for the walls).
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (Transform* c : damageLabels->GetTransform().Children())
      if (auto* t = c->Owner().GetComponent<ui::Text>(); t && c->Owner().ActiveSelf())
        out.push_back(t->text);
    return out;
  }
};

// One shot at one wall: the starting scale, then the hit points, scale and label expected
// afterwards.
struct ColourCase {
  const char* name;
  VSColor shot;
  VSColor wall;
  float startScale;
  int heals;    // after a shot of damage 3 on 5
  float scale;  // after the shot
  const char* label;
};
// Lets the test framework print a failing case by its name instead of its raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class ColourRule : public WallWorld, public ::testing::WithParamInterface<ColourCase> {};

// Each hit moves the scale by 0.1. A matching shot takes 5 to 2 and 1.2 to 1.1, while another
// colour takes 5 to 8 and 1.0 to 1.1.
TEST_P(ColourRule, OwnColourDamagesAndShrinksOtherColoursHealAndGrow) {
  const ColourCase& c = GetParam();
  Wall& wall = MakeWall({0, 0, 10}, c.wall, 5);
  // Set after the wall is made, so the case's starting scale is the one in force when the shot
  // lands.
  wall.GetTransform().SetLocalScale({c.startScale, c.startScale, c.startScale});
  SceneObject& shot = MakeShot(c.shot, 3);
  wall.Collision(shot);
  EXPECT_EQ(wall.Heals(), c.heals);
  EXPECT_NEAR(wall.GetTransform().LocalScale().x, c.scale, 1e-5f);
  EXPECT_NEAR(wall.GetTransform().LocalScale().z, c.scale, 1e-5f);
  EXPECT_EQ(wall.textHeals->text, std::to_string(c.heals));
  EXPECT_FALSE(shot.ActiveSelf()) << "the projectile is used up either way";
  EXPECT_EQ(Labels(), std::vector<std::string>{c.label});
  // The expected branch comes from the colours alone; particles and haptics must both agree with
  // it.
  const bool damaged = c.shot == c.wall;
  EXPECT_EQ(wall.particleDamage->ActiveSelf(), damaged);
  EXPECT_EQ(wall.particleHeal->ActiveSelf(), !damaged);
  EXPECT_EQ(vs::VSHaptics::PlayedCount(damaged ? vs::VSHaptics::Type::Success
                                               : vs::VSHaptics::Type::HeavyImpact),
            1);
  // Both particle effects must have switched themselves off about 3 s after the hit.
  world.StepSeconds(3.05);
  EXPECT_FALSE(wall.particleDamage->ActiveSelf());
  EXPECT_FALSE(wall.particleHeal->ActiveSelf());
}

// The two edge cases are a wall at scale 1, which a matching hit does not shrink further, and one
// at scale 3, which still grows to 3.1.
INSTANTIATE_TEST_SUITE_P(
    Walls, ColourRule,
    ::testing::Values(
        ColourCase{"SameColourOnGrownWall", VSColor::Blue, VSColor::Blue, 1.2f, 2, 1.1f, "-3"},
        ColourCase{"SameColourAtScaleOne", VSColor::Red, VSColor::Red, 1.0f, 2, 1.0f, "-3"},
        ColourCase{"OtherColourHeals", VSColor::Blue, VSColor::Red, 1.0f, 8, 1.1f, "+3"},
        ColourCase{"OtherColourHasNoLimit", VSColor::Yellow, VSColor::Blue, 3.0f, 8, 3.1f, "+3"}),
    [](const auto& i) { return std::string(i.param.name); });

// Each hit's effect goes off three seconds on, and takes down whatever shows then.
TEST_F(WallWorld, AHitsEffectEndsThreeSecondsOnAndTakesALaterOneDownWithIt) {
  Wall& wall = MakeWall({0, 0, 10}, VSColor::Blue, 50);
  wall.Damage(Wall::TypeDamage::Damage, 1);
  world.StepSeconds(2);
  wall.Damage(Wall::TypeDamage::Heal, 1);
  EXPECT_FALSE(wall.particleDamage->ActiveSelf()) << "the newest effect shows alone";
  EXPECT_TRUE(wall.particleHeal->ActiveSelf());
  world.StepSeconds(1.05);
  EXPECT_FALSE(wall.particleHeal->ActiveSelf()) << "the first hit's end";
  wall.Damage(Wall::TypeDamage::Damage, 1);
  world.StepSeconds(1.5);
  EXPECT_TRUE(wall.particleDamage->ActiveSelf());
  world.StepSeconds(0.5);
  EXPECT_FALSE(wall.particleDamage->ActiveSelf()) << "the heal's end, five seconds in";
}

TEST_F(WallWorld, HealThenHitReturnsToScaleOneAndStopsThere) {
  Wall& wall = MakeWall({0, 0, 10}, VSColor::Blue, 50);
  // Three heals raise the scale to 1.3. The first three of the five hits bring it back to 1.0 and
  // the last two leave it there, while hit points go on changing: 50 + 3 - 5 = 48.
  for (int i = 0; i < 3; ++i) wall.Damage(Wall::TypeDamage::Heal, 1);
  for (int i = 0; i < 5; ++i) wall.Damage(Wall::TypeDamage::Damage, 1);
  EXPECT_NEAR(wall.GetTransform().LocalScale().x, 1.0f, 1e-5f);
  EXPECT_EQ(wall.Heals(), 48);
}

TEST_F(WallWorld, HealingGrowsAWallNoWiderThanItsLane) {
  Wall& wall = MakeWall({0, 0, 10}, VSColor::Blue, 5);
  wall.maxGrowth = 1.25f;
  for (int i = 0; i < 12; ++i) wall.Damage(Wall::TypeDamage::Heal, 10);
  EXPECT_FLOAT_EQ(wall.GetTransform().LocalScale().x, 1.25f);
  EXPECT_EQ(wall.Heals(), 125) << "the hit points still grow";
  for (int i = 0; i < 4; ++i) wall.Damage(Wall::TypeDamage::Damage, 1);
  EXPECT_FLOAT_EQ(wall.GetTransform().LocalScale().x, 1.0f) << "and it shrinks back, not below";
}

TEST_F(WallWorld, LabelsShownTogetherStandOneAboveTheOther) {
  Wall& wall = MakeWall({0, 0, 10}, VSColor::Blue, 50);
  for (int i = 0; i < 3; ++i) wall.Collision(MakeShot(VSColor::Blue, 1));
  std::vector<float> heights;
  for (Transform* c : damageLabels->GetTransform().Children())
    if (c->Owner().ActiveSelf()) heights.push_back(c->Position().y);
  ASSERT_EQ(heights.size(), 3u);
  std::sort(heights.begin(), heights.end());
  for (std::size_t i = 1; i < heights.size(); ++i)
    EXPECT_GE(heights[i] - heights[i - 1], vs::VSDamageText::ClearHeight - 1e-3f);
}

TEST_F(WallWorld, AFadedLabelIsShownAgainForTheNextHit) {
  Wall& wall = MakeWall({0, 0, 10}, VSColor::Blue, 50);
  auto shownLabels = [this] {
    int n = 0;
    for (Transform* c : damageLabels->GetTransform().Children()) n += c->Owner().ActiveSelf();
    return n;
  };
  wall.Collision(MakeShot(VSColor::Blue, 3));
  wall.Collision(MakeShot(VSColor::Red, 2));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"-3", "+2"})) << "hits close together: two";
  EXPECT_EQ(shownLabels(), 2);
  const int made = damageLabels->GetTransform().ChildCount();
  world.StepSeconds(1.2);
  EXPECT_EQ(shownLabels(), 0) << "faded labels are hidden";
  wall.Collision(MakeShot(VSColor::Blue, 4));
  ASSERT_EQ(damageLabels->GetTransform().ChildCount(), made) << "no new label while one is free";
  EXPECT_EQ(shownLabels(), 1);
  for (Transform* c : damageLabels->GetTransform().Children())
    if (c->Owner().ActiveSelf()) {
      EXPECT_EQ(c->Owner().GetComponent<ui::Text>()->text, "-4");
      EXPECT_FLOAT_EQ(c->Owner().GetComponent<ui::Text>()->color.a, 1.0f) << "shown in full";
    }
}

TEST_F(WallWorld, LabelsAreMadeWithTheWallsSoAHealOfEveryWallMakesNone) {
  std::vector<Wall*> walls;
  walls.reserve(6);
  for (int i = 0; i < 6; ++i)
    walls.push_back(&MakeWall({static_cast<float>(i % 3) * 3 - 3, 0, 10.0f + i}, VSColor::Blue, 5));
  const int ready = damageLabels->GetTransform().ChildCount();
  EXPECT_GE(ready, static_cast<int>(walls.size()));
  EXPECT_TRUE(Labels().empty()) << "made ahead, hidden until a hit";
  for (Wall* wall : walls) wall->Damage(Wall::TypeDamage::Heal, 2);
  EXPECT_EQ(Labels(), std::vector<std::string>(walls.size(), "+2"));
  EXPECT_EQ(damageLabels->GetTransform().ChildCount(), ready);
}

TEST_F(WallWorld, DestroyedWallPaysCountsAndLeavesADecal) {
  // From zero, the balance afterwards is exactly what the wall paid.
  manager->SetCoins(0);
  Wall& wall = MakeWall({3, 0, 10}, VSColor::Yellow, 3);
  // The upper bound is exclusive: a maximum of 4 pays from 1 to 3 coins.
  wall.maxCoins = 4;
  wall.Collision(MakeShot(VSColor::Yellow, 3));
  EXPECT_FALSE(wall.Owner().ActiveSelf());
  EXPECT_EQ(wall.Heals(), 0);
  EXPECT_GE(manager->Coins(), 1);
  EXPECT_LE(manager->Coins(), 3);
  EXPECT_EQ(CurrentLevel().CountDestroy(), 1);
  SceneObject* decal = Engine::Get().FindObject("Decal");
  ASSERT_NE(decal, nullptr);
  // The decal lies just above the ground and keeps the wall's x position.
  EXPECT_NEAR(decal->GetTransform().Position().y, 0.01f, 1e-5f);
  EXPECT_NEAR(decal->GetTransform().Position().x, 3, 1e-4f);
  // The coloured part is the decal's first child, and it shares the material of the wall's own
  // colour.
  EXPECT_EQ(decal->GetTransform().GetChild(0)->Owner().GetComponent<Renderer>()->SharedMaterial(),
            wall.yellowMaterial);
  SceneObject* burst = Engine::Get().FindObject("Burst");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(burst->GetTransform().Position().y, 1, 1e-5f);

  // A shot at the destroyed wall changes nothing.
  SceneObject& late = MakeShot(VSColor::Yellow, 3);
  wall.Collision(late);
  // The late shot stays active, so a dead wall neither uses up projectiles nor counts as destroyed
  // twice.
  EXPECT_TRUE(late.ActiveSelf());
  EXPECT_EQ(CurrentLevel().CountDestroy(), 1);

  world.StepSeconds(3.1);
  EXPECT_EQ(Engine::Get().FindObject("Decal"), nullptr) << "decals go after 3 seconds";
}

TEST_F(WallWorld, MaxCoinsTwoAlwaysPaysExactlyOne) {
  // The payout is random, so the check is repeated; with the exclusive bound 2, the only possible
  // amount is 1.
  for (int i = 0; i < 20; ++i) {
    manager->SetCoins(0);
    Wall& wall = MakeWall({0, 0, 10}, VSColor::Red, 1);
    wall.maxCoins = 2;
    wall.Damage(Wall::TypeDamage::Damage, 1);
    EXPECT_EQ(manager->Coins(), 1);
  }
}

TEST_F(WallWorld, ShotFlyingIntoAWallGoesThroughThePhysicsContact) {
  Wall& wall = MakeWall({kLaneX[0], 0, 8}, VSColor::Blue, 5);
  world.StepSeconds(0.3);
  // Starting a charge and ending it at once fires an ordinary shot of damage 1, which then has to
  // fly to the wall at z = 8. No Collision call is made here, so the hit must come from the
  // physics step.
  Tank(0).ShotChargeStart({0, 0});
  Tank(0).ShotChargeAbort(false);
  world.StepSeconds(1.0);
  EXPECT_EQ(wall.Heals(), 4) << "a blue shot of damage 1 on a blue wall";
  // A projectile that was hidden but not returned would still count as in use.
  EXPECT_EQ(Tank(0).PoolFire.InUse(), 0) << "the wall took the projectile back";
}

TEST_F(WallWorld, CoinsPayWhenShotAndOnlyCountWhenTheyReachATank) {
  manager->SetCoins(0);
  SceneObject* coinObject =
      Engine::Get().Instantiate("GT.Coin", Vec3{0, 0.5f, 10}, Quat::Euler(0, 180, 0));
  auto* coin = coinObject->GetComponent<vs::Coin>();
  coin->countCoin = 5;
  SceneObject& shot = MakeShot(VSColor::Red, 1);
  coin->Collision(shot);
  // The coin was already collected by the first shot, so this one must not pay another 5 or raise
  // the destroy count.
  coin->Collision(MakeShot(VSColor::Blue, 1));  // a second shot in the same step
  EXPECT_EQ(manager->Coins(), 5);
  EXPECT_EQ(CurrentLevel().CountDestroy(), 1);
  EXPECT_FALSE(shot.ActiveSelf());
  EXPECT_FALSE(coinObject->ActiveSelf());

  SceneObject* other =
      Engine::Get().Instantiate("GT.Coin", Vec3{0, 0.5f, 10}, Quat::Euler(0, 180, 0));
  other->GetComponent<vs::Coin>()->Collision(Tank(1).Owner());
  EXPECT_EQ(manager->Coins(), 5) << "a coin that reaches a tank pays nothing";
  EXPECT_EQ(CurrentLevel().CountDestroy(), 2);
  // The shot coin and the one that reached a tank both count, which makes two of the level's two
  // objects.
  EXPECT_TRUE(CurrentLevel().IsCompletedLevel());
  EXPECT_FALSE(other->ActiveSelf());
}

TEST_F(WallWorld, PausedLevelObjectsStandStill) {
  // The object can be fetched before it has spawned; it becomes active later.
  SceneObject* coin = CurrentLevel().LevelObjects[0].CurrentObject();
  world.StepSeconds(1.1);  // spawned
  ASSERT_TRUE(coin->ActiveSelf());
  manager->SetIsPauseGamePlay(true);
  const float z = coin->GetTransform().Position().z;
  world.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(coin->GetTransform().Position().z, z);
  manager->SetIsPauseGamePlay(false);
  world.StepSeconds(0.5);
  // At 2 units a second, half a second lowers z by 1. Time spent paused must not be caught up on
  // resuming.
  EXPECT_NEAR(coin->GetTransform().Position().z, z - 1, 0.1f) << "coins advance 2 units a second";
}

TEST_F(WallWorld, BuffPickUpGrantsItsBuffOnlyWhenShot) {
  // The shared Instance used below depends on this component existing first.
  CreateObject("Buffs").AddComponent<vs::VSMyBuff>();
  vs::VSBuff speed;
  speed.name = "Speed";
  speed.TypeBuff = vs::VSMyBuff::TypeBuff::SpeedFire;
  speed.MultiplierValue = 2;
  auto makePickUp = [&] {
    SceneObject& o = CreateObject("PickUp");
    auto* b = o.AddComponent<vs::Buff>();
    // The pick-up holds a pointer to the local buff, which therefore has to outlive the collisions
    // below.
    b->buff = &speed;
    return b;
  };
  // The tank case comes first, while the bonus is still 0, so a wrongly granted buff would show
  // up.
  makePickUp()->Collision(Tank(0).Owner());
  EXPECT_FLOAT_EQ(vs::VSMyBuff::Instance->SpeedFire(), 0)
      << "driven into a tank: counted, not granted";
  EXPECT_EQ(CurrentLevel().CountDestroy(), 1);

  vs::Buff* shotAt = makePickUp();
  SceneObject& shot = MakeShot(VSColor::Red, 1);
  shotAt->Collision(shot);
  EXPECT_FLOAT_EQ(vs::VSMyBuff::Instance->SpeedFire(), 2) << "any colour collects it";
  EXPECT_EQ(CurrentLevel().CountDestroy(), 2);
  EXPECT_FALSE(shot.ActiveSelf());
  EXPECT_FALSE(shotAt->Owner().ActiveSelf());
}

TEST_F(WallWorld, TheBuffsSlowDownHoldsBackWallsCoinsAndPickUpsAlike) {
  CreateObject("Buffs").AddComponent<vs::VSMyBuff>();
  vs::VSBuff slow;
  slow.name = "Slow";
  slow.TypeBuff = vs::VSMyBuff::TypeBuff::TimeDilation;
  slow.MultiplierValue = 0.5f;
  // Long enough that the buff cannot expire during the measured second.
  slow.lifeTime = 100;
  vs::VSMyBuff::Instance->AddBuff(slow);
  ASSERT_FLOAT_EQ(vs::VSMyBuff::Instance->TimeDilation(), 0.5f);

  auto place = [](vs::Essence& e, float x) {
    // Turned by 180 degrees, the objects advance towards lower z.
    e.GetTransform().SetPositionAndRotation({x, 0.5f, 20}, Quat::Euler(0, 180, 0));
    return &e;
  };
  Wall* wall = CreateObject("SlowWall").AddComponent<Wall>();
  wall->Init();
  struct Case {
    const char* name;
    vs::Essence* essence;
    float speed;  // its own speed, before the slow-down
  };
  const Case cases[] = {
      {"wall", place(*wall, -2), 1},
      {"coin", place(*CreateObject("SlowCoin").AddComponent<vs::Coin>(), 0), 2},
      {"pick-up", place(*CreateObject("SlowPickUp").AddComponent<vs::Buff>(), 2), 3},
  };
  world.StepSeconds(1.0);
  // The slow-down is subtracted from the speed, not multiplied with it. After one second the wall
  // is at 20 - 0.5 = 19.5, the coin at 18.5 and the pick-up at 17.5; halving the speeds would put
  // the last two at 19 and 18.5.
  for (const Case& c : cases)
    EXPECT_NEAR(c.essence->GetTransform().Position().z, 20 - (c.speed - 0.5f), 0.05f) << c.name;
}

TEST_F(WallWorld, PickUpsThatReachATankPulseOnceEach) {
  CreateObject("PickUp").AddComponent<vs::Buff>()->Collision(Tank(0).Owner());
  Engine::Get()
      .Instantiate("GT.Coin", Vec3{0, 0.5f, 10}, Quat::Euler(0, 180, 0))
      ->GetComponent<vs::Coin>()
      ->Collision(Tank(1).Owner());
  // One pulse from the pick-up and one from the coin, both of the heavy kind that a healed wall
  // also plays.
  EXPECT_EQ(vs::VSHaptics::PlayedCount(vs::VSHaptics::Type::HeavyImpact), 2);
  EXPECT_EQ(vs::VSHaptics::PlayedCount(vs::VSHaptics::Type::Success), 0);
}

TEST(VSColorHelpers, EachColourHasItsOwnSymbol) {
  EXPECT_EQ(vs::VSColorSymbolName(VSColor::Blue), "circle");
  EXPECT_EQ(vs::VSColorSymbolName(VSColor::Yellow), "triangle");
  EXPECT_EQ(vs::VSColorSymbolName(VSColor::Red), "square");
  EXPECT_NE(vs::VSColorSymbolGlyph(VSColor::Blue), vs::VSColorSymbolGlyph(VSColor::Red));
  // Values outside the enum throw instead of yielding some default name.
  EXPECT_THROW(vs::VSColorName(static_cast<VSColor>(3)), std::out_of_range);
  EXPECT_THROW(vs::GameplayStateName(static_cast<vs::GameplayState>(9)), std::out_of_range);
}

TEST_F(WallWorld, WallShowsTheSymbolOfItsColour) {
  Wall& wall = MakeWall({0, 0, 10}, VSColor::Yellow, 5);
  // The colour given to the wall must reach both its symbol and its material.
  EXPECT_EQ(wall.textSymbol->text, std::string(vs::VSColorSymbolGlyph(VSColor::Yellow)));
  EXPECT_EQ(wall.renderer->SharedMaterial(), wall.yellowMaterial);
}

}  // namespace
}  // namespace gameplay_test
