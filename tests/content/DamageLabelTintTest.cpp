// A floating label takes the colour of its sign each time it is shown, also when it is a kept
// label shown again for another hit.
#include <gtest/gtest.h>

#include "content/game/DamageLabelTint.hpp"
#include "engine/ui/Text.hpp"
#include "support/TestWorld.hpp"

namespace content_test {
namespace {

using namespace engine;

TEST(DamageLabelTint, HealsReadGreenAndHitsWhiteEachTimeTheLabelIsShown) {
  testing_support::TestWorld world;
  world.OpenEmptyScene();
  SceneObject& label = world.Engine().CreateObject("Label");
  auto* text = label.AddComponent<ui::Text>();
  auto* tint = label.AddComponent<content::game::DamageLabelTint>();
  tint->text = text;
  for (const char* shown : {"+6", "-2", "+1"}) {
    text->text = shown;
    text->color.a = 0.5f;
    world.Step();
    const Color expected = shown[0] == '+' ? tint->healColor : tint->damageColor;
    EXPECT_EQ(text->color.r, expected.r) << shown;
    EXPECT_EQ(text->color.g, expected.g) << shown;
    EXPECT_EQ(text->color.a, 0.5f) << "the fade is kept";
  }
  EXPECT_GT(tint->healColor.g, tint->healColor.r) << "a heal is green";
}

}  // namespace
}  // namespace content_test
