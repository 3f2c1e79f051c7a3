/*
 * Covers three small interface helpers: a switch between two objects, a toggle with two sprites,
 * and an event with coded and authored listeners. What matters in each is the order of effects, so
 * the tests record what listeners see at the time they are called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Sprites.hpp"
#include "support/TestWorld.hpp"
#include "ui/TovuEventHandle.hpp"
#include "ui/TovuOnOffUi.hpp"
#include "ui/TovuUiToggle.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(TovuOnOffUiTest, ShowsOneOfTheTwoAndTheSecondCallWinsForOneObject) {
  TestWorld world;
  world.OpenEmptyScene();
  auto& on = CreateObject("on");
  auto& off = CreateObject("off");
  auto* ui = CreateObject("switch").AddComponent<tovu::TovuOnOffUi>();
  ui->on = &on;
  ui->off = &off;
  ui->OnOff(true);
  EXPECT_TRUE(on.ActiveSelf());
  EXPECT_FALSE(off.ActiveSelf());
  ui->OnOff(false);
  EXPECT_FALSE(on.ActiveSelf());
  EXPECT_TRUE(off.ActiveSelf());
  // One object wired as both: switching on deactivates it last.
  ui->off = &on;
  // The object is activated as on and then deactivated as off, so it ends inactive. Swapping the
  // two calls would turn this result round.
  ui->OnOff(true);
  EXPECT_FALSE(on.ActiveSelf());
}

TEST(TovuUiToggleTest, ClickTellsTheNewStateBeforeStoringItAndShowsItsSprite) {
  TestWorld world;
  world.OpenEmptyScene();
  auto& o = CreateObject("toggle");
  auto* image = o.AddComponent<ui::Image>();
  auto* toggle = o.AddComponent<tovu::TovuUiToggle>();
  toggle->imageController = image;
  toggle->onToggle = ui::Sprites::Circle();
  toggle->offToggle = ui::Sprites::Ring();
  std::vector<std::string> heard;
  // Notes the value passed along with the state stored at that moment, which shows whether the
  // listener runs before or after the store.
  toggle->handleState.AddListener([&](bool value) {
    heard.push_back(std::string(value ? "true" : "false") + " while " +
                    (toggle->StateToggle() ? "true" : "false"));
  });
  toggle->Click();
  EXPECT_TRUE(toggle->StateToggle());
  EXPECT_EQ(image->sprite, toggle->onToggle);
  // There is no check for an unchanged value: listeners hear true while true.
  toggle->SetStateToggle(true);  // the same again is told again
  toggle->Click();
  EXPECT_EQ(image->sprite, toggle->offToggle);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"true while false", "true while true", "false while true"}));
}

TEST(TovuEventHandleTest, AuthoredWiringRunsFirstAndOutlivesRemoveAllListeners) {
  tovu::TovuEventHandleString handle;
  std::vector<std::string> heard;
  // The coded listener is added first on purpose, so that hearing the wired one first cannot be
  // due to the order of adding.
  handle.AddListener([&](const std::string& s) { heard.push_back("code " + s); });
  handle.AddPersistentListener([&](const std::string& s) { heard.push_back("wired " + s); });
  handle.Invoke("a");
  handle.RemoveAllListeners();
  handle.Invoke("b");
  EXPECT_EQ(heard, (std::vector<std::string>{"wired a", "code a", "wired b"}));
  // The count includes persistent listeners, so it does not fall to 0 after RemoveAllListeners.
  EXPECT_EQ(handle.ListenerCount(), 1u);
}

}  // namespace
