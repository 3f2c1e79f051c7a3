#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Carries no data; it is there to be found by type and to appear by name in the dump.
struct Marker : Component {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder runs again for every load of "Level", so two loads give two separate objects,
    // and the expectation inside it is checked each time.
    Engine::RegisterScene("Level", [](Scene& s) {
      auto& o = s.CreateObject("LevelObject");
      o.AddComponent<Marker>();
      EXPECT_FALSE(o.ActiveInHierarchy()) << "nothing comes alive while the scene is built";
    });
    // Opened before the handlers are added, so the opening of "Main" leaves no entries in log.
    world.OpenEmptyScene("Main");
    auto& e = world.Engine();
    e.sceneLoaded += [this](Scene& s, LoadSceneMode) { log.push_back("loaded " + s.Name()); };
    e.sceneUnloaded += [this](Scene& s) { log.push_back("unloaded " + s.Name()); };
    // The previous scene may be null and is then written as an empty name. The new scene is used
    // without a check.
    e.activeSceneChanged += [this](Scene* a, Scene* b) {
      log.push_back("active " + (a ? a->Name() : std::string()) + ">" + b->Name());
    };
  }
  TestWorld world;
  std::vector<std::string> log;
};

TEST_F(SceneTest, AdditiveLoadFinishesAtFrameBoundaryAndTwoCopiesCanBeOpen) {
  auto& e = world.Engine();
  auto* op = e.LoadSceneAsync("Level");
  ASSERT_NE(op, nullptr);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(e.SceneCount(), 1) << "never inside the call";
  world.Step();
  EXPECT_TRUE(op->IsDone());
  e.LoadSceneAsync("Level");
  world.Step();
  EXPECT_EQ(e.SceneCount(), 3);
  // The list holds only the two loads: an additive load does not change the active scene, which
  // would have added an "active" entry.
  EXPECT_EQ(log, (std::vector<std::string>{"loaded Level", "loaded Level"}));
  EXPECT_EQ(e.FindObjectsOfType<Marker>().size(), 2u);
  EXPECT_EQ(e.ActiveScene()->Name(), "Main");
}

TEST_F(SceneTest, ActiveSceneUnloadAndPersistentObjects) {
  auto& e = world.Engine();
  auto& keep = CreateObject("Keeper");
  // Takes Keeper out of the fate of "Main", where it was created. Doomed stays behind and goes
  // with the scene.
  e.DontDestroyOnLoad(keep);
  CreateObject("Doomed");
  e.LoadSceneAsync("Level");
  world.Step();
  Scene* level = e.GetSceneByName("Level");
  ASSERT_NE(level, nullptr);
  // Done before the unload is requested, so that "Main" is no longer the active scene when it
  // goes. The log below shows the same order.
  EXPECT_TRUE(e.SetActiveScene(*level));
  e.UnloadSceneAsync("Main");
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"loaded Level", "active Main>Level", "unloaded Main"}));
  EXPECT_NE(e.FindObject("Keeper"), nullptr);
  EXPECT_EQ(e.FindObject("Doomed"), nullptr);
  EXPECT_NE(e.FindObject("LevelObject"), nullptr);
  // Only "Level" is counted, although Keeper still exists outside it.
  EXPECT_EQ(e.SceneCount(), 1);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndDumpShowsTheTree) {
  auto& e = world.Engine();
  // An unknown name gives null at once, not an operation that fails later.
  EXPECT_EQ(e.LoadSceneAsync("Nope"), nullptr);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "Nope"));
  auto& parent = CreateObject("Parent");
  auto& child = CreateObject("Child", &parent.GetTransform());
  child.AddComponent<Marker>();
  child.SetActive(false);
  std::string dump = e.DumpScenes();
  EXPECT_NE(dump.find("Scene \"Main\" (active)"), std::string::npos) << dump;
  EXPECT_NE(dump.find("    - Child (inactive) : (anonymous namespace)::Marker"), std::string::npos)
      << dump;
}

TEST(TransformTest, WorldAndLocalPlacementThroughParents) {
  TestWorld world;
  world.OpenEmptyScene();
  auto& p = CreateObject("p");
  auto& c = CreateObject("c");
  p.GetTransform().SetPosition({10, 0, 0});
  p.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
  c.GetTransform().SetPosition({10, 0, 5});
  // With true the world placement is kept and the local one is recomputed. The parent stands at
  // (10, 0, 0), turned 90 degrees about Y, so its local X axis points along world -Z. The child's
  // world offset (0, 0, 5) thus becomes (-5, 0, 0) in local space.
  c.GetTransform().SetParent(&p.GetTransform(), true);
  auto near = [](Vec3 a, Vec3 b) { return (a - b).Length() < 1e-4f; };
  EXPECT_TRUE(near(c.GetTransform().Position(), {10, 0, 5})) << "world placement kept";
  EXPECT_TRUE(near(c.GetTransform().LocalPosition(), {-5, 0, 0}));
  p.GetTransform().Translate({0, 1, 0}, Space::World);
  EXPECT_TRUE(near(c.GetTransform().Position(), {10, 1, 5})) << "children move with the parent";

  auto& d = CreateObject("d");
  d.GetTransform().SetLocalPosition({1, 0, 0});
  // With false the local placement is kept. Local (1, 0, 0) turns into (0, 0, -1) under the
  // parent, which by now stands at (10, 1, 0), giving (10, 1, -1).
  d.GetTransform().SetParent(&p.GetTransform(), false);
  EXPECT_TRUE(near(d.GetTransform().Position(), {10, 1, -1}))
      << "local placement kept, now under a rotated parent";

  d.GetTransform().SetParent(nullptr);
  d.GetTransform().SetPosition({0, 0, 0});
  d.GetTransform().LookAt(Vec3{0, 0, 10});
  EXPECT_TRUE(near(d.GetTransform().Forward(), {0, 0, 1}));
  d.GetTransform().LookAt(Vec3{5, 0, 0});
  EXPECT_TRUE(near(d.GetTransform().Forward(), {1, 0, 0}));
  // Without a space argument the move follows the object's own axes: it faces world +X, so two
  // units forward end at (2, 0, 0).
  d.GetTransform().Translate({0, 0, 2});
  EXPECT_TRUE(near(d.GetTransform().Position(), {2, 0, 0})) << "self space follows the rotation";
  EXPECT_TRUE(near(d.GetTransform().Right(), {0, 0, -1}));
}

// Uneven scales combined with rotations on two levels produce a skew that no single position,
// rotation and scale can express. The way back to local space must therefore undo each parent in
// turn.
TEST(TransformTest, PlacementsUnderRotatedAndStretchedParentsRoundTrip) {
  TestWorld world;
  world.OpenEmptyScene();
  auto& a = CreateObject("a");
  auto& b = CreateObject("b");
  auto& c = CreateObject("c");
  a.GetTransform().SetPositionAndRotation({3, -1, 2}, Quat::Euler(20, 75, -10));
  a.GetTransform().SetLocalScale({2, 0.5f, 3});
  b.GetTransform().SetParent(&a.GetTransform(), false);
  b.GetTransform().SetLocalPosition({1, 2, -1});
  b.GetTransform().SetLocalEulerAngles({-30, 10, 45});
  b.GetTransform().SetLocalScale({0.25f, 4, 1});
  c.GetTransform().SetParent(&b.GetTransform(), false);
  // Wider than the 1e-4 above, since the points reach 100 units and pass through several rotations
  // and scales in floating point.
  auto near = [](Vec3 x, Vec3 y) { return (x - y).Length() < 1e-3f; };
  for (Vec3 point : {Vec3{0, 0, 0}, Vec3{5, -7, 2}, Vec3{-100, 40, 0.5f}}) {
    const Transform& parent = b.GetTransform();
    EXPECT_TRUE(near(parent.InverseTransformPoint(parent.TransformPoint(point)), point));
    c.GetTransform().SetPosition(point);
    EXPECT_TRUE(near(c.GetTransform().Position(), point)) << point.x << " " << point.y;
  }
}

TEST(TransformTest, VersionMovesWhenThePlacementDoes) {
  TestWorld world;
  world.OpenEmptyScene();
  auto& p = CreateObject("p");
  auto& c = CreateObject("c");
  c.GetTransform().SetParent(&p.GetTransform(), false);
  Transform& child = c.GetTransform();
  (void)child.Position();
  unsigned seen = child.Version();
  child.SetLocalPosition(child.LocalPosition());
  EXPECT_EQ(child.Version(), seen) << "setting what is there moves nothing";
  p.GetTransform().SetPosition({1, 0, 0});
  p.GetTransform().SetPosition({2, 0, 0});
  EXPECT_NE(child.Version(), seen) << "a parent's move reaches a child that was read";
  EXPECT_TRUE((child.Position() - Vec3{2, 0, 0}).Length() < 1e-5f);
  seen = child.Version();
  p.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
  EXPECT_NE(child.Version(), seen);

  // A root's position is read without its matrix: the next move must still count, every time,
  // and a read of the child (which builds the root's matrix) must not hide the root's moves.
  Transform& root = p.GetTransform();
  for (float x : {5.0f, 6.0f}) {
    (void)root.Position();
    const unsigned before = root.Version();
    root.SetPosition({x, 0, 0});
    EXPECT_NE(root.Version(), before) << x;
    EXPECT_EQ(root.Position().x, x);
  }
  (void)child.Position();
  seen = child.Version();
  const unsigned rootSeen = root.Version();
  root.SetPosition({7, 0, 0});
  EXPECT_NE(root.Version(), rootSeen);
  EXPECT_NE(child.Version(), seen);
}

}  // namespace
