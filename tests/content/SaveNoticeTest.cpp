#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "content/GameSceneFixture.hpp"
#include "content/game/SaveNotice.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/VSLanguage.hpp"
#include "support/FakeStoreStorage.hpp"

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
  std::string Text(const char* part) {
    return Strip().GetTransform().Find(part)->Owner().GetComponent<ui::Text>()->text;
  }
  void Play() {
    Click("StartButton");
    ASSERT_TRUE(
        StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  }
};

TEST_F(SaveNoticeTest, ProgressThatCannotBeSavedIsToldInTheLobbyAndOverTheLevel) {
  OpenGame();
  world.Step();
  EXPECT_FALSE(Strip().ActiveInHierarchy()) << "a store that saves shows nothing";

  // A data folder that is a plain file: the store lives in memory.
  const auto blocked = world.DataDir() / "blocked";
  std::ofstream(blocked) << "not a folder";
  world.Engine().SetStore(KeyValueStore::Open(blocked / "store.db"));
  world.Step();
  ASSERT_TRUE(Strip().ActiveInHierarchy());
  EXPECT_EQ(Text("Title"), "PROGRESS CANNOT BE SAVED");
  EXPECT_EQ(Text("Reason"), "The save folder cannot be written");
  Shot("lobby-save-notice");

  Play();
  EXPECT_TRUE(Strip().ActiveInHierarchy()) << "the player is told wherever they are";
  Shot("play-save-notice");
}

TEST_F(SaveNoticeTest, ARestoredSaveIsToldInTheLobbyInThePlayersLanguageUntilPlayStarts) {
  auto disk = std::make_shared<test_support::FakeStoreStorage::Shared>();
  platform::StoreRecovery recovery;
  recovery.kind = platform::StoreRecovery::Kind::Restored;
  recovery.copyTime = std::chrono::system_clock::from_time_t(1'800'000'000);
  disk->opening.recovery = recovery;
  world.Engine().SetStore(KeyValueStore::Open(test_support::FakeStoreStorage::Make(disk)));
  OpenGame();
  world.Step();

  std::time_t seconds = 1'800'000'000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  ASSERT_TRUE(Strip().ActiveInHierarchy());
  EXPECT_EQ(Text("Title"), "SAVE DAMAGED");
  EXPECT_EQ(Text("Reason"), std::string("Your save was damaged; restored from ") + when);
  vs::VSLanguage::Set(vs::Language::Russian);
  world.Step();
  EXPECT_EQ(Text("Reason"),
            std::string("Сохранение было повреждено; восстановлено из копии от ") + when);
  vs::VSLanguage::Set(vs::Language::English);
  world.Step();

  Play();
  EXPECT_FALSE(Strip().ActiveInHierarchy()) << "told once, not over the level";
}

}  // namespace
}  // namespace content_test
