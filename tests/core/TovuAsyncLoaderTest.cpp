/*
 * Checks what callers of the asynchronous loader can rely on: a request never calls back before it
 * returns, and stepping the world delivers a fresh copy or null. Templates are registered in code,
 * while textures come from image files below the resource root. Failed requests still call back,
 * so the tests count calls as well as results, and the captured warnings tell a missing file from
 * an unreadable one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/TovuAsyncLoader.hpp"
#include "engine/Engine.hpp"
#include "engine/render/Texture2D.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::TovuAsyncLoader;

namespace loader_test {
// Two separate component types, so that one can be requested from a template that holds only the
// other.
struct Crate : Component {};
struct Barrel : Component {};
}  // namespace loader_test

namespace {

using loader_test::Barrel;
using loader_test::Crate;

class TovuAsyncLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template's root carries a Crate and no Barrel, which the mistyped request below relies
    // on.
    Engine::RegisterTemplate("loader-test/Crate",
                             [](SceneObject& root) { root.AddComponent<Crate>(); });
    world.OpenEmptyScene();
  }
  // Counts the first scene's objects, which shows whether a rejected copy was left behind.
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
  // The auto parameter lets one checker serve all three callback types. The flag is or-ed, so a
  // single non-null result is remembered whatever arrives after it.
  auto expectNothing = [&](auto* result) {
    ++calls;
    gotSomething = gotSomething || result != nullptr;
  };
  TovuAsyncLoader::LoadResourceAsync<SceneObject>("loader-test/Nope",
                                                  std::function<void(SceneObject*)>(expectNothing));
  TovuAsyncLoader::LoadResourceAsync<Barrel>("loader-test/Crate",
                                             std::function<void(Barrel*)>(expectNothing));
  TovuAsyncLoader::LoadTexture("loader-test/Icon", std::function<void(std::shared_ptr<Texture2D>)>(
                                                       [&](const std::shared_ptr<Texture2D>& t) {
                                                         expectNothing(t.get());
                                                       }));
  // Taken after the requests but before any frame, so the later comparison spans exactly the
  // frames in which they are answered.
  std::size_t before = Objects();
  world.Step(2);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(gotSomething);
  // Only the two paths that do not exist are looked up here. The Crate template does exist, so the
  // Barrel request is judged by its null result and by the object count.
  auto warnings = world.LogCapture().Texts(LogLevel::Warning);
  EXPECT_NE(
      std::find(warnings.begin(), warnings.end(), "Resource not found at path: loader-test/Nope"),
      warnings.end());
  EXPECT_NE(
      std::find(warnings.begin(), warnings.end(), "Resource not found at path: loader-test/Icon"),
      warnings.end());
  EXPECT_EQ(Objects(), before) << "a copy without the wanted type is not kept";
}

TEST_F(TovuAsyncLoaderTest, ATextureArrivesFromItsImageFileAsAFreshCopy) {
  std::shared_ptr<Texture2D> first, second;
  // The same picture is asked for without and with its extension; both forms have to deliver a
  // texture.
  TovuAsyncLoader::LoadTexture("icons/TestSwatch",
                               std::function<void(std::shared_ptr<Texture2D>)>(
                                   [&](std::shared_ptr<Texture2D> t) { first = std::move(t); }));
  TovuAsyncLoader::LoadTexture("icons/TestSwatch.png",
                               std::function<void(std::shared_ptr<Texture2D>)>(
                                   [&](std::shared_ptr<Texture2D> t) { second = std::move(t); }));
  EXPECT_EQ(first, nullptr) << "never inside the call";
  world.Step();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second) << "each caller gets its own copy";
  ASSERT_EQ(first->Width(), 2);
  ASSERT_EQ(first->Height(), 3);
  // The file's top row is red, green; a texture's rows run bottom to top.
  EXPECT_EQ(first->GetPixel32(0, 2), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(first->GetPixel32(1, 2), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(first->GetPixel32(0, 1), (Color32{0, 0, 255, 255}));
  // Row 0 is the bottom row of the file. The alpha of 128 shows that partial transparency survives
  // loading.
  EXPECT_EQ(first->GetPixel32(1, 0), (Color32{255, 255, 0, 128}));
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Warning), 0);
}

TEST_F(TovuAsyncLoaderTest, ATextureThatIsNoImageOrOutsideTheResourcesGivesNothing) {
  const std::filesystem::path dir = testing_support::MakeTempDir("vardo-textures");
  std::ofstream(dir / "Broken.png") << "not a picture";
  // The root is set through a static call and is not tied to this test, so the old one is kept and
  // put back after the last request is answered.
  const std::filesystem::path before = Resources::Root();
  Resources::SetRoot(dir / "inner");  // so that "../Broken" would reach the broken file
  int calls = 0;
  // Paths that climb out of the root, are absolute or match no file must each call back with null.
  // These four calls and the one further down add up to the 5 expected at the end.
  for (const char* path : {"../Broken", "/etc/hostname", "", "Missing"})
    TovuAsyncLoader::LoadTexture(path, std::function<void(std::shared_ptr<Texture2D>)>(
                                           [&](const std::shared_ptr<Texture2D>& t) {
                                             ++calls;
                                             EXPECT_EQ(t, nullptr);
                                           }));
  // Answers the four requests before the root moves. From then on Broken.png lies directly under
  // the root, so the next request finds its file and fails on the content instead of the path.
  world.Step();
  Resources::SetRoot(dir);
  TovuAsyncLoader::LoadTexture("Broken", std::function<void(std::shared_ptr<Texture2D>)>(
                                             [&](const std::shared_ptr<Texture2D>& t) {
                                               ++calls;
                                               EXPECT_EQ(t, nullptr);
                                             }));
  world.Step();
  Resources::SetRoot(before);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Warning, "Resource not found at path: ../Broken"));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Warning,
                                            "Texture at path: Broken could not be read: "));
  std::filesystem::remove_all(dir);
}

}  // namespace
