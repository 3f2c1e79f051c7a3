/*
 * Checks when the engine calls a component's hooks, by stepping a TestWorld frame by frame and
 * comparing the calls noted or the updates counted. Recorder writes each call through the shared
 * pointer gCalls, which a test points at its own list and clears before that list goes. Changes
 * made between steps show which calls happen at once and which wait for the next frame or its end.
 * The last tests cover templates, errors thrown in Update and timed waits.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Task.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Null when no test is listening; Note then drops the call, so a component that outlives the list
// does no harm.
std::vector<std::string>* gCalls = nullptr;

// Notes each hook as "id.Hook", so one list shows the order across several components.
struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string i = "r") : id(std::move(i)) {}
  void Note(const char* what) {
    if (gCalls) gCalls->push_back(id + "." + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// Destroys or deactivates its neighbour during its own Update.
struct Killer : Component {
  Ref<SceneObject> victim;
  bool deactivate = false;
  void Update() override {
    if (!victim) return;
    if (deactivate)
      victim->SetActive(false);
    else
      Destroy(*victim);
    // Cleared after the first strike, so the later frames of the test run without another.
    victim = nullptr;
  }
};

struct Counter : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls = &calls;
    world.OpenEmptyScene();
  }
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
  TestWorld world;
};

TEST_F(LifecycleTest, OrderFromCreationToDestroy) {
  auto& o = CreateObject("a");
  o.AddComponent<Recorder>();
  // Both calls come from within AddComponent because the object is active; Start waits for the
  // first frame and runs just before the first Update.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  world.Step(2);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
  calls.clear();
  Destroy(o);
  EXPECT_EQ(calls.size(), 0u) << "destroy waits for the end of the frame";
  // The object still gets its Update in this frame and is taken down after it, which is why
  // "r.Update" comes first.
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnlyWhenActivated) {
  auto& o = CreateObject("a");
  o.SetActive(false);
  o.AddComponent<Recorder>();
  world.Step();
  EXPECT_TRUE(calls.empty());
  o.SetActive(true);
  world.Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
  calls.clear();
  // Both switches take effect at once: the calls are there without a step in between.
  o.SetActive(false);
  o.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}))
      << "Awake and Start run once";
}

TEST_F(LifecycleTest, ChildFollowsParentActivity) {
  auto& parent = CreateObject("p");
  auto& child = CreateObject("c", &parent.GetTransform());
  child.AddComponent<Recorder>("c");
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child's own flag stays true; only the state that includes its parents changes.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_EQ(calls.back(), "c.OnDisable");
  parent.SetActive(true);
  EXPECT_TRUE(child.ActiveInHierarchy());
  EXPECT_EQ(calls.back(), "c.OnEnable");
}

// The killer is created before its victim and updates first, so a deactivated victim never reaches
// its own Update and stays at 0. After a destroy the victim's counter is gone with it, so only the
// Ref is looked at.
TEST_F(LifecycleTest, NeighbourDestroyedOrDeactivatedDuringUpdate) {
  for (bool deactivate : {false, true}) {
    auto& a = CreateObject("a");
    auto* killer = a.AddComponent<Killer>();
    auto& b = CreateObject("b");
    auto* victimCounter = b.AddComponent<Counter>();
    auto& c = CreateObject("c");
    auto* after = c.AddComponent<Counter>();
    killer->victim = &b;
    killer->deactivate = deactivate;
    // A Ref of the test's own, since the killer clears the one it holds.
    Ref<SceneObject> bRef(&b);
    world.Step(3);
    EXPECT_EQ(after->updates, 3) << "the component after the victim still updates";
    if (deactivate) {
      EXPECT_EQ(victimCounter->updates, 0);
      EXPECT_TRUE(bRef);
    } else {
      EXPECT_FALSE(bRef) << "destroyed at the end of the frame";
    }
    // Clears the scene for the second round; the victim is still there only if it was deactivated.
    Destroy(a);
    Destroy(c);
    if (bRef) Destroy(*bRef);
    world.Step();
  }
}

TEST_F(LifecycleTest, RefsTestFalseAfterDestroyAndDelayedDestroyWaits) {
  auto& o = CreateObject("a");
  auto* comp = o.AddComponent<Counter>();
  Ref<SceneObject> obj(&o);
  Ref<Counter> c(comp);
  // The delay of 0.5 s lies between the two checks, at 0.4 s and at 0.4 + 0.2 = 0.6 s.
  Destroy(o, 0.5f);
  world.StepSeconds(0.4);
  EXPECT_TRUE(obj);
  EXPECT_TRUE(c);
  world.StepSeconds(0.2);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(c);
  EXPECT_EQ(c.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  auto& o = CreateObject("a");
  auto* r = o.AddComponent<Recorder>();
  o.AddComponent<Counter>();
  Destroy(*r);
  world.Step();
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_NE(o.GetComponent<Counter>(), nullptr);
  EXPECT_EQ(calls.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdate) {
  auto& o = CreateObject("a");
  auto* c = o.AddComponent<Counter>();
  world.Step(2);
  c->SetEnabled(false);
  world.Step(2);
  // Two updates before the disabling and none during it; one more after enabling makes 3.
  EXPECT_EQ(c->updates, 2);
  c->SetEnabled(true);
  world.Step(1);
  EXPECT_EQ(c->updates, 3);
}

TEST(TemplateTest, InstantiateBuildsWholeHierarchyBeforeAwake) {
  TestWorld world;
  world.OpenEmptyScene();
  std::vector<std::string> calls;
  gCalls = &calls;
  Engine::RegisterTemplate("Pair", [](SceneObject& root) {
    root.AddComponent<Recorder>("root");
    auto& child = root.CreateChild("Child");
    child.AddComponent<Recorder>("child");
    // Noted as the last act of the builder, so finding it at the front of the list proves that no
    // Awake ran while the hierarchy was being built.
    if (gCalls) gCalls->push_back("built");
  });
  auto& parent = CreateObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  // The given position is not shifted by the parent at x = 10: it reads back as {1, 2, 3}, not
  // {11, 2, 3}.
  SceneObject* o =
      Engine::Get().Instantiate("Pair", Vec3{1, 2, 3}, Quat::Identity(), &parent.GetTransform());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(calls.front(), "built");
  EXPECT_EQ(o->GetTransform().Position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(o->GetTransform().Parent(), &parent.GetTransform());
  EXPECT_NE(o->GetTransform().Find("Child"), nullptr);
  EXPECT_EQ(Engine::Get().Instantiate("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "NoSuchTemplate"));
  // calls is declared after world and so destroyed before it; the pointer must be cleared before
  // components in the world can note anything more.
  gCalls = nullptr;
}

}  // namespace

namespace {
struct Thrower : engine::Component {
  void Update() override { throw std::runtime_error("update went wrong"); }
};
struct LifecycleTicker : engine::Component {
  int n = 0;
  void Update() override { ++n; }
};

TEST(EngineErrorsTest, AnErrorInOneComponentIsLoggedAndTheFrameGoesOn) {
  TestWorld world;
  world.OpenEmptyScene();
  // Created before the good one, so the error is thrown before the other component has had its
  // turn in the frame.
  CreateObject("bad").AddComponent<Thrower>();
  auto* ok = CreateObject("good").AddComponent<LifecycleTicker>();
  world.Step(2);
  EXPECT_EQ(ok->n, 2);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "Error in Update of"));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "update went wrong"));
}

TEST(EngineErrorsTest, GameTimeWaitsLandOnTheirFrameAtFiftyHertz) {
  TestWorld world{0.02};
  world.OpenEmptyScene();
  // Four frames of 0.02 s make 0.08 s, the fifth makes 0.1 s. A rounding error in that sum must
  // not push the end to the sixth frame.
  auto t = Delay::Seconds(0.1);
  world.Step(4);
  EXPECT_FALSE(t.IsCompleted());
  world.Step(1);
  EXPECT_TRUE(t.IsCompleted());
}
}  // namespace
