/*
 * Runs the lobby first on a store that works and then on one opened below a plain file, and checks
 * that the notice strip appears only in the second case. The store is replaced while the scene is
 * running, so the notice has to follow the change within one frame. Starting play from the lobby
 * must then hide the strip, though the store still cannot save.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/GameSceneFixture.hpp"
#include "content/game/SaveNotice.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/ui/Text.hpp"

namespace content_test {
namespace {

using namespace engine;

class SaveNoticeTest : public GameSceneWorld {
 protected:
  SceneObject& Strip() {
    auto* notice = Engine::Get().FindObjectOfType<content::game::SaveNotice>(true);
    EXPECT_NE(notice, nullptr);
    EXPECT_TRUE(notice && notice->strip);
    return *notice->strip;
  }
};

TEST_F(SaveNoticeTest, TheLobbyTellsWhyProgressCannotBeSavedAndPlayHidesIt) {
  OpenGame();
  world.Step();
  EXPECT_FALSE(Strip().ActiveInHierarchy()) << "a store that saves shows nothing";

  // A data folder that is a plain file: the store lives in memory.
  const auto blocked = world.DataDir() / "blocked";
  // The temporary stream is closed at the end of this statement, so the file is on disk before a
  // path below it is opened.
  std::ofstream(blocked) << "not a folder";
  world.Engine().SetStore(KeyValueStore::Open(blocked / "store.db"));
  world.Step();
  ASSERT_TRUE(Strip().ActiveInHierarchy());
  auto* title = Strip().GetTransform().Find("Title")->Owner().GetComponent<ui::Text>();
  auto* reason = Strip().GetTransform().Find("Reason")->Owner().GetComponent<ui::Text>();
  EXPECT_EQ(title->text, "PROGRESS CANNOT BE SAVED");
  // A search limited to position 0 is a prefix test; the rest of the reason is left open.
  EXPECT_EQ(reason->text.rfind("The save folder cannot be written", 0), 0u) << reason->text;
  Shot("lobby-save-notice");

  Click("StartButton");
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  EXPECT_FALSE(Strip().ActiveInHierarchy()) << "only in the lobby, not over the level";
}

}  // namespace
}  // namespace content_test
