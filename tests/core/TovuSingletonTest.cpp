/*
 * Checks the life of a component singleton: Instance() finds it in a scene or makes it, a root
 * request can place a new one under a persistent object, quitting hides it, and a new engine
 * starts afresh. Manager adds nothing of its own, so the behaviour seen is that of the template.
 * Pointer comparisons and object counts tell an instance that was found from one that was made.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TovuRootForSingletons.hpp"
#include "core/TovuSingleton.hpp"
#include "engine/Engine.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuRootForSingletons;

namespace singleton_test {
// The expected object names and log lines hold this type's qualified name, so renaming or moving
// it changes those strings.
struct Manager : tovu::TovuSingleton<Manager> {};
}  // namespace singleton_test

namespace {

using singleton_test::Manager;

class TovuSingletonTest : public ::testing::Test {
 protected:
  // The "Instantiated" line and the quitting warning are written with the verbose switch on, so
  // the fixture sets it for the tests that read them.
  void SetUp() override {
    wasVerbose = Log::Verbose();
    Log::SetVerbose(true);
    world.OpenEmptyScene();
  }
  void TearDown() override { Log::SetVerbose(wasVerbose); }
  // Counts the first open scene, so objects in other scenes do not show up here.
  std::size_t Objects() const { return Engine::Get().GetSceneAt(0).ObjectCount(); }
  TestWorld world;
  bool wasVerbose = false;
};

TEST_F(TovuSingletonTest, InstanceMakesOneNamedObjectInTheSceneAndLogsInstantiated) {
  EXPECT_FALSE(Manager::HasInstance());
  // True before an instance was ever made, not just after one has been destroyed.
  EXPECT_TRUE(Manager::IsDestroyed());
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Manager::Instance(), m);
  EXPECT_EQ(Objects(), 1u);
  EXPECT_EQ(m->Owner().Name(), "[Tovu] singleton_test::Manager");
  EXPECT_EQ(m->Owner().GetScene()->Name(), "Test")
      << "only explicit root requests go under the root";
  EXPECT_FALSE(TovuRootForSingletons::HasInstance());
  // Two Instance() calls and one line: the second call returned the existing object.
  EXPECT_EQ(world.LogCapture().Texts(LogLevel::Info),
            std::vector<std::string>{"<color=gray>[singleton_test::Manager] Instantiated</color>"});
  EXPECT_TRUE(Manager::HasInstance());
}

TEST(TovuSingletonSearchTest, InstanceReturnsAComponentAlreadyInTheSceneActiveOrNot) {
  for (bool active : {true, false}) {
    // A new world for each pass, so that the instance found in the active case cannot answer for
    // the inactive one.
    TestWorld world;
    world.OpenEmptyScene();
    auto& placed = CreateObject("placed");
    placed.SetActive(active);
    auto* existing = placed.AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), existing) << "active " << active;
    EXPECT_EQ(Engine::Get().GetSceneAt(0).ObjectCount(), 1u) << "nothing made";
  }
}

TEST_F(TovuSingletonTest, RootRequestPutsANewInstanceUnderThePersistentRootButNeverMovesAnOldOne) {
  auto& placed = CreateObject("placed");
  auto* existing = placed.AddComponent<Manager>();
  // An instance already exists, so the request changes nothing: it keeps its place without a
  // parent, and no root is made.
  Manager::InstantiateSingleton(true);
  EXPECT_EQ(Manager::Instance(), existing);
  EXPECT_EQ(existing->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(TovuRootForSingletons::HasInstance());

  Destroy(placed);
  world.Step();
  // The last enabled instance is gone, and Instance() alone would now return null, as the destroy
  // test below shows. InstantiateSingleton still makes a new one, after which Instance() hands it
  // out again.
  Manager::InstantiateSingleton(true);
  Manager* made = Manager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Owner().Name(), "[Tovu] singleton_test::Manager");
  ASSERT_TRUE(TovuRootForSingletons::HasInstance());
  EXPECT_EQ(made->GetTransform().Parent(), TovuRootForSingletons::Instance());
  Engine::RegisterScene("SingletonNext", [](Scene&) {});
  world.Engine().LoadFirstScene("SingletonNext");  // closes every open scene
  EXPECT_TRUE(Manager::HasInstance());
  EXPECT_EQ(Manager::Instance(), made);
}

TEST_F(TovuSingletonTest, NoInstanceIsHandedOutOnceTheApplicationQuits) {
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  // Drops the "Instantiated" line, so what is captured from here on comes from the calls after the
  // quit.
  world.LogCapture().Clear();
  world.Engine().NotifyQuit();
  EXPECT_FALSE(Manager::HasInstance());
  EXPECT_EQ(Manager::Instance(), nullptr);
  // One warning for the one Instance() call; HasInstance() answers false without logging.
  EXPECT_EQ(world.LogCapture().Texts(LogLevel::Warning),
            std::vector<std::string>{"Приложение закрывается!singleton_test::Manager"});
  EXPECT_EQ(Objects(), 1u) << "the object stays, nothing new is made";
}

TEST_F(TovuSingletonTest, DestroyingTheLastEnabledInstanceRaisesQuittingAndANewOneLowersIt) {
  auto& first = CreateObject("first");
  first.AddComponent<Manager>();
  Destroy(first);
  world.Step();
  EXPECT_FALSE(Manager::HasInstance());
  EXPECT_EQ(Manager::Instance(), nullptr) << "quitting: the getter makes nothing";
  EXPECT_EQ(Objects(), 0u);

  // Adding the component directly is what ends the quitting state; the getter could not have done
  // so, since it makes nothing while the state lasts.
  auto* second = CreateObject("second").AddComponent<Manager>();
  EXPECT_TRUE(Manager::HasInstance());
  EXPECT_EQ(Manager::Instance(), second);
}

TEST_F(TovuSingletonTest, ASecondPlacedInstanceIsKeptButTheFirstStaysTheInstance) {
  auto* first = CreateObject("first").AddComponent<Manager>();
  auto* second = CreateObject("second").AddComponent<Manager>();
  world.Step();
  EXPECT_EQ(Manager::Instance(), first);
  // The extra instance is neither destroyed nor made current, so both objects remain.
  EXPECT_FALSE(second->Destroying());
  EXPECT_EQ(Objects(), 2u);
}

TEST_F(TovuSingletonTest, WaitInstanceLooksEveryTenFrames) {
  auto waiting = Manager::WaitInstance();
  world.Step(3);
  CreateObject("late").AddComponent<Manager>();
  world.Step(6);
  // The component has been there since frame 3, but 3 + 6 = 9 frames have passed and the next look
  // comes in frame 10.
  EXPECT_FALSE(waiting.IsCompleted()) << "frame 9";
  world.Step();
  EXPECT_TRUE(waiting.IsSucceeded()) << "frame 10";
  auto now = Manager::WaitInstance();
  EXPECT_TRUE(now.IsSucceeded()) << "an existing instance completes at once";
}

TEST(TovuSingletonResetTest, EachEngineStartsWithoutInstanceOrQuittingFlag) {
  {
    TestWorld world;
    world.OpenEmptyScene();
    Manager::Instance();
    // Ends this engine with an instance made and the quitting flag raised, the two things the next
    // engine must not inherit.
    world.Engine().NotifyQuit();
    ASSERT_FALSE(Manager::HasInstance());
  }
  TestWorld next;  // another engine in the same process
  next.OpenEmptyScene();
  next.LogCapture().Clear();
  EXPECT_TRUE(Manager::IsDestroyed());
  EXPECT_NE(Manager::Instance(), nullptr);
  EXPECT_EQ(next.LogCapture().Count(LogLevel::Warning), 0);
}

}  // namespace
