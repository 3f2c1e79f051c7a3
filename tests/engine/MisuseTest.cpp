// A wrong call made to the engine is logged as one error naming the function and what was wrong,
// does nothing, and the engine goes on with the frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Misuse.hpp"
#include "support/TestWorld.hpp"

namespace misuse_test {
namespace {

using namespace engine;
using testing_support::TestWorld;

// Counts its own end, so a second destroy shows if it took the object down twice.
struct EndCounter : Component {
  int* ends = nullptr;
  void OnDestroy() override { ++*ends; }
};

// Two objects, the second under the first, each counting its end.
struct Family {
  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
  int ends = 0;
};

struct MisuseCase {
  const char* name;
  const char* function;  // a fragment of the function the line must name
  const char* what;      // a fragment of what was wrong
  std::function<void(Family&)> misuse;
  std::function<void(Family&)> afterwards;  // checked a frame later
};
void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }

class AMisuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(AMisuse, LogsOneErrorNamingTheCallAndTheEngineGoesOn) {
  const MisuseCase& c = GetParam();
  TestWorld world;
  world.OpenEmptyScene();
  Family f;
  f.parent = &CreateObject("Parent");
  f.child = &CreateObject("Child", &f.parent->GetTransform());
  for (SceneObject* o : {f.parent, f.child}) o->AddComponent<EndCounter>()->ends = &f.ends;
  world.Step();
  world.LogCapture().Clear();

  c.misuse(f);
  world.Step(2);

  const auto errors = world.LogCapture().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
  EXPECT_NE(errors[0].find("Misuse in "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.function), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.what), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(".cpp:"), std::string::npos) << "file and line: " << errors[0];
  c.afterwards(f);
  EXPECT_TRUE(world.Engine().Validate().empty());
  // Still running: a frame later a new object comes and goes without a word.
  Destroy(CreateObject("Later"));
  world.Step();
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 1);
}

void FamilyUnchanged(Family& f) {
  EXPECT_EQ(f.child->GetTransform().Parent(), &f.parent->GetTransform());
  EXPECT_EQ(f.parent->GetTransform().Parent(), nullptr);
  EXPECT_EQ(f.ends, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AMisuse,
    ::testing::Values(
        MisuseCase{"ParentUnderItsOwnChild", "SetParent", "would make a loop",
                   [](Family& f) { f.parent->GetTransform().SetParent(&f.child->GetTransform()); },
                   FamilyUnchanged},
        MisuseCase{"ParentOfItself", "SetParent", "would make a loop",
                   [](Family& f) { f.child->GetTransform().SetParent(&f.child->GetTransform()); },
                   FamilyUnchanged},
        MisuseCase{"ObjectDestroyedTwice", "Destroy", "'Parent' is destroyed twice",
                   [](Family& f) {
                     Destroy(*f.parent);
                     Destroy(*f.parent, 0.5f);
                   },
                   [](Family& f) { EXPECT_EQ(f.ends, 2) << "each component ended once"; }},
        MisuseCase{"ComponentDestroyedTwice", "Destroy", "destroyed twice",
                   [](Family& f) {
                     auto* c = f.child->GetComponent<EndCounter>();
                     Destroy(*c);
                     Destroy(*c);
                   },
                   [](Family& f) {
                     EXPECT_EQ(f.ends, 1);
                     EXPECT_EQ(f.child->GetComponent<EndCounter>(), nullptr);
                   }},
        MisuseCase{"UnknownSceneLoaded", "LoadAsync", "Scene 'Nowhere' couldn't be loaded",
                   [](Family&) { EXPECT_EQ(Engine::Get().LoadSceneAsync("Nowhere"), nullptr); },
                   [](Family&) { EXPECT_EQ(Engine::Get().SceneCount(), 1); }},
        MisuseCase{"UnknownSceneUnloaded", "UnloadAsync", "Scene to unload is invalid: Nowhere",
                   [](Family&) { EXPECT_EQ(Engine::Get().UnloadSceneAsync("Nowhere"), nullptr); },
                   [](Family&) { EXPECT_EQ(Engine::Get().SceneCount(), 1); }},
        MisuseCase{"UnknownTemplate", "Build", "Template not found: Nothing",
                   [](Family& f) {
                     EXPECT_EQ(Engine::Get().Instantiate("Nothing", &f.parent->GetTransform()),
                               nullptr);
                   },
                   [](Family& f) { EXPECT_EQ(f.parent->GetTransform().ChildCount(), 1); }}),
    [](const auto& i) { return std::string(i.param.name); });

// What the check hands back to the caller that returns a value.
int HalfOfEven(int n) {
  VARDO_CHECK(n % 2 == 0, "odd number " + std::to_string(n), -1);
  return n / 2;
}

TEST(MisuseCheck, ReturnsTheValueGivenAndPassesWhatHolds) {
  TestWorld world;
  EXPECT_EQ(HalfOfEven(8), 4);
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
  EXPECT_EQ(HalfOfEven(7), -1);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "HalfOfEven"));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "odd number 7"));
}

// ---- the engine's own lists ---------------------------------------------------------------

// Every frame makes a child with an updating component, destroys the one before, switches a
// sibling off and on, and now and then loads or unloads a scene: the lists churn as in play.
struct Churner : Component {
  Ref<SceneObject> last;
  int frames = 0;
  struct Ticker : Component {
    void Update() override {}
    void LateUpdate() override {}
  };
  void Update() override {
    ++frames;
    if (last) Destroy(*last);
    SceneObject& child = CreateObject("Churned", &Owner().GetTransform());
    child.AddComponent<Ticker>();
    last = &child;
    if (auto* t = GetComponent<Ticker>()) t->SetEnabled(frames % 2 == 0);
    if (frames % 5 == 0) Engine::Get().LoadSceneAsync("Extra");
    if (frames % 5 == 2)
      if (Scene* extra = Engine::Get().GetSceneByName("Extra"))
        Engine::Get().UnloadSceneAsync(*extra);
  }
};

TEST(EngineValidate, FindsNothingWrongWhileTheListsChurn) {
  TestWorld world;
  Engine::RegisterScene("Extra",
                        [](Scene&) { CreateObject("InExtra").AddComponent<Churner::Ticker>(); });
  world.OpenEmptyScene();
  SceneObject& o = CreateObject("Churner");
  o.AddComponent<Churner>();
  o.AddComponent<Churner::Ticker>();
  for (int frame = 0; frame < 30; ++frame) {
    world.Step();
    const auto problems = world.Engine().Validate();
    ASSERT_TRUE(problems.empty()) << "frame " << frame << ": " << problems.front();
  }
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

#if VARDO_DEBUG_BUILD
TEST(EngineAssertDeathTest, ABrokenPromiseStopsTheRunWithWhatBroke) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(VARDO_ASSERT(1 + 1 == 3, "arithmetic broke"),
               "Assertion failed in .*ABrokenPromise.*arithmetic broke");
}
#endif

}  // namespace
}  // namespace misuse_test
