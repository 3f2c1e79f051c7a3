#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/TovuSceneManager.hpp"
#include "engine/Engine.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuSceneManager;

namespace {

class TovuSceneManagerTest : public ::testing::Test {
 protected:
  // The verbose switch is on because one test reads an info line, which is written with the switch
  // set. "Level" gets an empty builder, which is enough for the engine to load it by name.
  void SetUp() override {
    wasVerbose = Log::Verbose();
    Log::SetVerbose(true);
    Engine::RegisterScene("Level", [](Scene&) {});
    world.OpenEmptyScene("Main");
    TovuSceneManager::Init();
  }
  void TearDown() override { Log::SetVerbose(wasVerbose); }
  // Keeps the scene's address, so a test can tell which of two scenes with the same name a
  // callback was given.
  TovuSceneManager::LoadCallback Record(const std::string& who) {
    return [this, who](Scene& s) { calls.emplace_back(who, &s); };
  }
  TestWorld world;
  std::vector<std::pair<std::string, Scene*>> calls;
  bool wasVerbose = false;
};

TEST_F(TovuSceneManagerTest, RequestsForALoadingSceneShareOneLoadAndRunInCallOrder) {
  TovuSceneManager::LoadAdditively("Level", Record("first"));
  TovuSceneManager::LoadAdditively("Level", Record("second"));
  EXPECT_TRUE(calls.empty()) << "loads finish at the frame boundary";
  world.Step();
  EXPECT_EQ(world.Engine().SceneCount(), 2) << "one engine load";
  Scene* level = world.Engine().GetSceneByName("Level");
  using Call = std::pair<std::string, Scene*>;
  EXPECT_EQ(calls, (std::vector<Call>{{"first", level}, {"second", level}}));
  EXPECT_TRUE(TovuSceneManager::LoadSceneRequests->empty());
  ASSERT_EQ(TovuSceneManager::AdditiveScenes->size(), 1u);
  EXPECT_EQ((*TovuSceneManager::AdditiveScenes)[0].Get(), level);
}

TEST_F(TovuSceneManagerTest, AnOpenSceneIsReusedOnlyWhenAskedTo) {
  TovuSceneManager::LoadAdditively("Level");  // no callback: still loads
  world.Step();
  ASSERT_EQ(world.Engine().SceneCount(), 2);
  TovuSceneManager::LoadAdditively("Level", Record("reuse"), true);
  ASSERT_EQ(calls.size(), 1u) << "runs before returning";
  EXPECT_EQ(calls[0].second, world.Engine().GetSceneByName("Level"));
  EXPECT_TRUE(TovuSceneManager::LoadSceneRequests->empty());
  TovuSceneManager::LoadAdditively("Level", Record("copy"), false);
  world.Step();
  EXPECT_EQ(world.Engine().SceneCount(), 3) << "a second copy";
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[1].second, calls[0].second);
}

TEST_F(TovuSceneManagerTest, UnloadOfAClosedSceneCompletesInsideTheCall) {
  int done = 0;
  TovuSceneManager::Unload("Level", [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(TovuSceneManager::UnloadSceneCallbacks->empty());
}

TEST_F(TovuSceneManagerTest, UnloadsOfAnOpenSceneShareOneUnloadAndDropItFromTheList) {
  TovuSceneManager::LoadAdditively("Level");
  world.Step();
  std::vector<std::string> order;
  std::vector<std::string> reported;
  TovuSceneManager::SceneUnloadCompleted +=
      [&](const std::string& name) { reported.push_back(name); };
  TovuSceneManager::Unload("Level", [&] { order.push_back("a"); });
  TovuSceneManager::Unload(*world.Engine().GetSceneByName("Level"), [&] { order.push_back("b"); });
  EXPECT_TRUE(TovuSceneManager::AdditiveScenes->empty());
  EXPECT_TRUE(order.empty());
  world.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(reported, std::vector<std::string>{"Level"});
  EXPECT_EQ(world.Engine().SceneCount(), 1);
  EXPECT_TRUE(TovuSceneManager::UnloadSceneCallbacks->empty());
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0) << "one engine unload, not two";
}

TEST_F(TovuSceneManagerTest, ScenesLoadedBehindItsBackAreReportedAndListed) {
  std::vector<std::pair<std::string, LoadSceneMode>> reported;
  TovuSceneManager::SceneLoadCompleted +=
      [&](const std::string& name, LoadSceneMode mode) { reported.emplace_back(name, mode); };
  world.Engine().LoadSceneAsync("Level");
  world.Step();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].first, "Level");
  EXPECT_EQ(reported[0].second, LoadSceneMode::Additive);
  ASSERT_EQ(TovuSceneManager::AdditiveScenes->size(), 1u);
  EXPECT_EQ((*TovuSceneManager::AdditiveScenes)[0]->Name(), "Level");
}

TEST_F(TovuSceneManagerTest, ActiveSceneChangesAreLoggedAndPassedOn) {
  // The callback makes the scene active while the load completes, so the change event falls within
  // the single step below.
  TovuSceneManager::LoadAdditively("Level", [](Scene& s) { Engine::Get().SetActiveScene(s); });
  std::vector<std::string> seen;
  TovuSceneManager::ActiveSceneChanged +=
      [&](Scene* from, Scene* to) { seen.push_back(from->Name() + ">" + to->Name()); };
  world.Step();
  EXPECT_EQ(seen, std::vector<std::string>{"Main>Level"});
  EXPECT_TRUE(world.LogCapture().ContainsAt(
      LogLevel::Info, "<color=blue>[[tovu] SceneManager] Change:Main to:Level</color>"));
}

TEST_F(TovuSceneManagerTest, AnUnknownSceneIsLeftPendingAndLaterRequestsOnlyWait) {
  TovuSceneManager::LoadAdditively("Missing", Record("a"));
  world.Step();
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 1) << "the engine reports it";
  TovuSceneManager::LoadAdditively("Missing", Record("b"));
  world.Step();
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 1);
  ASSERT_EQ(TovuSceneManager::LoadSceneRequests->count("Missing"), 1u);
  EXPECT_EQ((*TovuSceneManager::LoadSceneRequests)["Missing"].size(), 2u);
  EXPECT_TRUE(calls.empty());
}

TEST(TovuSceneManagerResetTest, EachEngineStartsWithEmptyListsAndItsOwnSubscriptions) {
  {
    TestWorld world;
    world.OpenEmptyScene("Main");
    TovuSceneManager::LoadAdditively("Missing");
    TovuSceneManager::SceneLoadCompleted += [](const std::string&, LoadSceneMode) {};
  }
  TestWorld world;
  world.OpenEmptyScene("Main");
  EXPECT_TRUE(TovuSceneManager::LoadSceneRequests->empty());
  EXPECT_TRUE(TovuSceneManager::SceneLoadCompleted.Empty());
  TovuSceneManager::Init();
  Engine::RegisterScene("Level", [](Scene&) {});
  world.Engine().LoadSceneAsync("Level");
  world.Step();
  EXPECT_EQ(TovuSceneManager::AdditiveScenes->size(), 1u) << "subscribed to the new engine";
}

}  // namespace
