// Components are found by class through the type table and the live registry: through a base
// class or an interface as well as by their own class, never once destroyed, and across scenes
// in the order a walk of the scenes would meet them, each engine seeing only its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Named {
  virtual ~Named() = default;
  virtual std::string Label() const = 0;
};
struct LookupBase : Component {
  std::string tag;
};
struct LookupDerived : LookupBase, Named {
  std::string Label() const override { return "derived " + tag; }
};
struct LookupOther : Component {};

std::vector<std::string> Tags(const std::vector<LookupBase*>& found) {
  std::vector<std::string> tags;
  tags.reserve(found.size());
  for (auto* b : found) tags.push_back(b->tag);
  return tags;
}

TEST(ComponentLookup, ByOwnClassBaseOrInterfaceAndNeverOnceDestroyed) {
  TestWorld world;
  world.OpenEmptyScene();
  auto& o = CreateObject("o");
  o.AddComponent<LookupOther>();
  auto* derived = o.AddComponent<LookupDerived>();
  derived->tag = "d";
  EXPECT_EQ(o.GetComponent<LookupDerived>(), derived);
  EXPECT_EQ(o.GetComponent<LookupBase>(), derived);
  ASSERT_NE(o.GetComponent<Named>(), nullptr);
  EXPECT_EQ(o.GetComponent<Named>()->Label(), "derived d");  // the cross-cast's own pointer
  EXPECT_EQ(o.GetComponents<Component>().size(), 2u);
  Destroy(*derived);
  world.Step();
  EXPECT_EQ(o.GetComponent<LookupBase>(), nullptr);
  EXPECT_EQ(o.GetComponent<Named>(), nullptr);
  EXPECT_TRUE(world.Engine().FindObjectsOfType<LookupBase>(true).empty());
}

TEST(ComponentLookup, FindsInSceneOrderWithInactiveOnRequestAndOnlyItsOwnEngines) {
  TestWorld world;
  Engine::RegisterScene("Second", [](Scene& s) {
    s.CreateObject("second").AddComponent<LookupBase>()->tag = "second";
  });
  world.OpenEmptyScene();
  // Made out of scene order: the persistent one first, then two in the active scene.
  auto& keeper = CreateObject("keeper");
  keeper.AddComponent<LookupDerived>()->tag = "persistent";
  world.Engine().DontDestroyOnLoad(keeper);
  auto& first = CreateObject("first");
  first.AddComponent<LookupBase>()->tag = "first";
  first.AddComponent<LookupDerived>()->tag = "first-derived";
  auto& hidden = CreateObject("hidden");
  hidden.AddComponent<LookupBase>()->tag = "hidden";
  hidden.SetActive(false);
  world.Engine().LoadSceneAsync("Second");
  world.Step();

  {
    // A second engine's components are not the first one's.
    Engine other(std::make_unique<SimulatedClock>());
    Engine::RegisterScene("Other", [](Scene& s) {
      s.CreateObject("elsewhere").AddComponent<LookupBase>()->tag = "other engine";
    });
    other.LoadFirstScene("Other");
    Engine::Scope scope(world.Engine());
    EXPECT_EQ(Tags(world.Engine().FindObjectsOfType<LookupBase>()),
              (std::vector<std::string>{"first", "first-derived", "second", "persistent"}));
    EXPECT_EQ(
        Tags(world.Engine().FindObjectsOfType<LookupBase>(true)),
        (std::vector<std::string>{"first", "first-derived", "hidden", "second", "persistent"}));
    EXPECT_EQ(world.Engine().FindObjectOfType<LookupDerived>()->tag, "first-derived");
    EXPECT_EQ(world.Engine().FindObjectOfType<LookupOther>(), nullptr);
  }
}

}  // namespace
