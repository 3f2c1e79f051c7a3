#include <gtest/gtest.h>

#include <string>

#include "core/TovuAsyncLoader.hpp"
#include "engine/Engine.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuAsyncLoader;

namespace loader_test {
struct Crate : Component {};
struct Barrel : Component {};
}  // namespace loader_test

namespace {

using loader_test::Barrel;
using loader_test::Crate;

class TovuAsyncLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::RegisterTemplate("loader-test/Crate",
                             [](SceneObject& root) { root.AddComponent<Crate>(); });
    world.OpenEmptyScene();
  }
  std::size_t Objects() const { return Engine::Get().GetSceneAt(0).ObjectCount(); }
  TestWorld world;
};

TEST_F(TovuAsyncLoaderTest, AFoundTemplateArrivesAsAFreshCopyInALaterFrame) {
  SceneObject* object = nullptr;
  Crate* crate = nullptr;
  int calls = 0;
  TovuAsyncLoader::LoadResourceAsync<SceneObject>("loader-test/Crate", [&](SceneObject* o) {
    object = o;
    ++calls;
  });
  TovuAsyncLoader::LoadResourceAsync<Crate>("loader-test/Crate", [&](Crate* c) {
    crate = c;
    ++calls;
  });
  EXPECT_EQ(calls, 0) << "never inside the call";
  world.Step();
  EXPECT_EQ(calls, 2);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(crate, nullptr);
  EXPECT_NE(&crate->Owner(), object) << "each caller gets its own copy";
  EXPECT_NE(object->GetComponent<Crate>(), nullptr);
}

TEST_F(TovuAsyncLoaderTest, MissingOrMistypedResourcesGiveNothing) {
  int calls = 0;
  bool gotSomething = false;
  auto expectNothing = [&](auto* result) {
    ++calls;
    gotSomething = gotSomething || result != nullptr;
  };
  TovuAsyncLoader::LoadResourceAsync<SceneObject>("loader-test/Nope",
                                                  std::function<void(SceneObject*)>(expectNothing));
  TovuAsyncLoader::LoadResourceAsync<Barrel>("loader-test/Crate",
                                             std::function<void(Barrel*)>(expectNothing));
  TovuAsyncLoader::LoadTexture<SceneObject>("loader-test/Icon",
                                            std::function<void(SceneObject*)>(expectNothing));
  std::size_t before = Objects();
  world.Step(2);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(gotSomething);
  auto warnings = world.LogCapture().Texts(LogLevel::Warning);
  EXPECT_NE(
      std::find(warnings.begin(), warnings.end(), "Resource not found at path: loader-test/Nope"),
      warnings.end());
  EXPECT_NE(
      std::find(warnings.begin(), warnings.end(), "Resource not found at path: loader-test/Icon"),
      warnings.end());
  EXPECT_EQ(Objects(), before) << "a copy without the wanted type is not kept";
}

}  // namespace
