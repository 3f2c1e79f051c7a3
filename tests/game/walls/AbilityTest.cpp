/*
 * Healing and shield abilities are checked by attaching a named template to a wall and stepping
 * simulated time. The helper builds the wall's animator and optional shield first and sets its
 * colour last, so the ability finds its parts in place. Tests then read hit points, animator flags
 * and object activity between steps, with the expected values depending on how much time has
 * passed since the walls were made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/gameplay/GameplayFixture.hpp"
#include "game/walls/AbilityUseMagicHeal.hpp"
#include "game/walls/AbilityUseShield.hpp"
#include "game/walls/VSShield.hpp"

namespace gameplay_test {
namespace {

using namespace engine;
using vs::VSColor;
using vs::Wall;

// Walls far up a track with no tanks on it, each with its own ability template.
class AbilityWorld : public GameplayWorld {
 protected:
  AbilityWorld() {
    for (int speed : {1, 2})
      Engine::RegisterTemplate("AT.Heal" + std::to_string(speed), [speed](SceneObject& root) {
        // With speedUse 1 the first heal comes at 2 s, with speedUse 2 at 3 s; the healer test's
        // step lengths rest on these times.
        auto* heal = root.AddComponent<vs::AbilityUseMagicHeal>();
        heal->speedUse = static_cast<float>(speed);
        heal->sizeHeal = 1;
        heal->glow = &root.CreateChild("Glow");
        // Dark at the start, so a glow seen active later was lit by a cast.
        heal->glow->SetActive(false);
      });
    Engine::RegisterTemplate("AT.Shield", [](SceneObject& root) {
      // The limit is inclusive: a wall at exactly 2 hit points loses its shield.
      root.AddComponent<vs::AbilityUseShield>()->minHeals = 2;
    });
  }

  Wall& WallWith(const char* ability, float x, int heals, bool withShield = false) {
    Wall& wall = MakeWall({x, 0, 60}, VSColor::Red, heals);
    // Triggers and the Pushing flag are read from this animator, and Pushing dereferences it
    // without a null check.
    wall.Owner().AddComponent<Animator>();
    if (withShield) {
      SceneObject& shield = wall.Owner().CreateChild("Shield");
      // The name matters: the colour test looks this child up by the path "Shield/Renderer".
      SceneObject& look = shield.CreateChild("Renderer");
      look.AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveType::Box));
      look.AddComponent<MeshRenderer>();
      for (int i = 0; i < 3; ++i) {
        SceneObject& piece = shield.CreateChild("Fragment");
        piece.AddComponent<MeshFilter>();
        piece.AddComponent<Rigidbody>();
        piece.AddComponent<vs::VSShield>()->randomMesh = {Mesh::Primitive(PrimitiveType::Box)};
        // Fragments start inactive, and dropping the shield is what detaches them and sends them
        // flying.
        piece.SetActive(false);
      }
    }
    wall.ability = {ability};
    // The colour is set again after the ability name and the children are in place. This call
    // brings the ability to life: the low wall's shield is already down when WallWith returns,
    // before the world takes a step.
    wall.SetColor(VSColor::Red);
    return wall;
  }
  static vs::AbilityUseMagicHeal& Healer(Wall& wall) {
    // Valid only for a wall whose ability has been created, since abilityInstance is dereferenced
    // directly.
    return *wall.abilityInstance->GetComponent<vs::AbilityUseMagicHeal>();
  }
  static bool Pushing(Wall& wall) {
    return wall.Owner().GetComponent<Animator>()->GetBool("Pushing");
  }
};

TEST_F(AbilityWorld, TwoHealersHealEveryWallOnTheirOwnCyclesAndThemselves) {
  Wall& fast = WallWith("AT.Heal1", -4, 10);  // heals at 2 s, then every 4 s and a frame
  Wall& slow = WallWith("AT.Heal2", 0, 20);   // heals at 3 s, then every 5 s and a frame
  Wall& plain = MakeWall({4, 0, 60}, VSColor::Blue, 30);

  world.StepSeconds(1.5);
  EXPECT_FALSE(fast.IsMove()) << "the fast healer stops to cast";
  EXPECT_TRUE(slow.IsMove());
  EXPECT_TRUE(Healer(fast).glow->ActiveSelf());
  EXPECT_EQ(fast.Owner().GetComponent<Animator>()->TriggerCount("UseMagic"), 1);
  EXPECT_EQ(plain.Heals(), 30);

  // The fast cast at 2 s and the slow one at 3 s each add 1 to all three walls: 30 becomes 32, 10
  // becomes 12 and 20 becomes 22.
  world.StepSeconds(1.6);  // 3.1 s: one cast each
  EXPECT_EQ(plain.Heals(), 32);
  EXPECT_EQ(fast.Heals(), 12) << "a healer heals itself too";
  EXPECT_EQ(slow.Heals(), 22);

  world.StepSeconds(3.1);  // 6.2 s: the fast one's second cast, not yet the slow one's
  EXPECT_EQ(Healer(fast).CastCount(), 2);
  EXPECT_EQ(Healer(slow).CastCount(), 1);
  EXPECT_EQ(plain.Heals(), 33);
  world.StepSeconds(2.0);  // 8.2 s
  EXPECT_EQ(Healer(slow).CastCount(), 2);
  EXPECT_EQ(plain.Heals(), 34);
  // The fast wall may be walking or standing by now, but it must not stand with its glow still
  // lit.
  EXPECT_TRUE(fast.IsMove() || !Healer(fast).glow->ActiveSelf());

  // A destroyed healer casts no more.
  fast.Dead();
  const int before = plain.Heals();
  // This runs to 13.7 s. The slow healer's third cast falls just after 13 s, while a living fast
  // healer would have added another point just after 10 s.
  world.StepSeconds(5.5);
  EXPECT_EQ(Healer(fast).CastCount(), 2);
  EXPECT_EQ(plain.Heals(), before + 1) << "only the slow healer's cast is left";
}

TEST_F(AbilityWorld, AShieldedWallAtTwoDropsItsShieldAtOnceAndItsFragmentsFly) {
  Wall& low = WallWith("AT.Shield", -4, 2, true);
  SceneObject* shield =
      low.GetTransform().Find("Shield") ? &low.GetTransform().Find("Shield")->Owner() : nullptr;
  ASSERT_NE(shield, nullptr);
  EXPECT_FALSE(shield->ActiveSelf()) << "down on its first frame";
  EXPECT_FALSE(Pushing(low));
  int flying = 0;
  for (auto* piece : Engine::Get().FindObjectsOfType<vs::VSShield>()) {
    EXPECT_TRUE(piece->isDead);
    EXPECT_EQ(piece->GetTransform().Parent(), nullptr) << "blown off the wall";
    ++flying;
  }
  // The loop would also pass with no fragments at all, so the count proves that all three were
  // found.
  EXPECT_EQ(flying, 3);
  world.StepSeconds(3.1);
  EXPECT_TRUE(Engine::Get().FindObjectsOfType<vs::VSShield>().empty()) << "parked after 3 s";
}

TEST_F(AbilityWorld, AShieldStandsInTheWallsColourUntilTheHitPointsRunLowAndStaysDown) {
  Wall& wall = WallWith("AT.Shield", 0, 5, true);
  SceneObject& shield = wall.GetTransform().Find("Shield")->Owner();
  auto* look = wall.GetTransform().Find("Shield/Renderer")->Owner().GetComponent<Renderer>();
  EXPECT_EQ(look->SharedMaterial(), wall.renderer->SharedMaterial());
  world.Step(3);
  EXPECT_TRUE(shield.ActiveSelf());
  EXPECT_TRUE(Pushing(wall));
  // 5 - 3 = 2 reaches minHeals, so one further step is enough to drop the shield.
  wall.Damage(Wall::TypeDamage::Damage, 3);  // 2 left
  world.Step(1);
  EXPECT_FALSE(shield.ActiveSelf());
  EXPECT_FALSE(Pushing(wall));
  // Back to 12 hit points, far above the limit, to show that the drop is not undone by healing.
  wall.Damage(Wall::TypeDamage::Heal, 10);
  world.Step(3);
  EXPECT_FALSE(shield.ActiveSelf()) << "once down, down for the wall's life";
  EXPECT_FALSE(Pushing(wall));
}

TEST_F(AbilityWorld, AShieldAbilityOnAWallWithoutAShieldDoesNothing) {
  Wall& wall = WallWith("AT.Shield", 0, 5, false);
  world.Step(3);
  EXPECT_FALSE(Pushing(wall));
  // Doing nothing also means logging no error about the missing child.
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace gameplay_test
