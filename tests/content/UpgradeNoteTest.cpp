// What a purchase in the upgrade drawer says it bought: a step toward the next level, or the
// level itself with the damage it gives, in the player's language.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "content/game/UpgradeRowLook.hpp"
#include "game/ui/VSLanguage.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "support/TestWorld.hpp"

namespace content_test {
namespace {

TEST(UpgradeNote, SaysWhatEachPurchaseBought) {
  testing_support::TestWorld world;
  struct Case {
    int experience;  // gathered before the purchase, at level 0
    const char* english;
    const char* russian;
  };
  for (const Case c : {Case{0, "+100 toward level 1", "+100 к уровню 1"},
                       Case{100, "+100 toward level 1", "+100 к уровню 1"},
                       Case{200, "GUN lvl. 1! Damage 2", "ПУШКА ур. 1! Урон 2"}}) {
    vs::Upgrade upgrade;
    upgrade.SetExperience(c.experience);
    const int level = upgrade.Level();
    upgrade.LevelUp();
    for (const auto& [language, expected] :
         {std::pair{vs::Language::English, std::string(c.english)},
          std::pair{vs::Language::Russian, std::string(c.russian)}}) {
      vs::VSLanguage::Set(language);
      EXPECT_EQ(content::game::UpgradeRowLook::BoughtText(level, c.experience, upgrade), expected)
          << c.experience;
    }
  }
  vs::VSLanguage::Set(vs::Language::English);
}

}  // namespace
}  // namespace content_test
