/*
 * Checks the component that brings input up in stages: event system, UI module, pointer manager
 * and gesture controller, two frames apart, and then switches itself off. The tests place the four
 * in the scene disabled, hand them to the starter and step the world. They look at the frame in
 * which each comes on, at a second event system already in the scene, and at what a missing field
 * does to the steps after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/actions/UiEventSystem.hpp"
#include "engine/input/actions/UiInputModule.hpp"
#include "input/PointerInputManager.hpp"
#include "input/TovuGestureController.hpp"
#include "input/TovuInputDelayStarter.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using engine::input::UiEventSystem;
using engine::input::UiInputModule;
using testing_support::TestWorld;
using tovu::PointerInputManager;
using tovu::TovuGestureController;
using tovu::TovuInputDelayStarter;

namespace {

// A component added to an inactive object, switched off, then the object switched on: in the
// scene but disabled, as the starter expects.
template <class T>
T* Disabled(const char* name) {
  auto& o = CreateObject(name);
  o.SetActive(false);
  T* c = o.AddComponent<T>();
  // Switched off while the object is still inactive. With this line and the next swapped, the
  // component would be enabled in an active scene for a moment.
  c->SetEnabled(false);
  o.SetActive(true);
  return c;
}

class TovuInputDelayStarterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    eventSystem = Disabled<UiEventSystem>("EventSystem");
    module = Disabled<UiInputModule>("InputModule");
    pointer = Disabled<PointerInputManager>("Pointer");
    controller = Disabled<TovuGestureController>("Gestures");
    // The controller gets its manager from the test; the starter only switches components on.
    // Without this link the press in the first test could not reach the gestures.
    controller->inputManager = pointer;
  }
  // The fields are filled right after the component is added and before the next frame, so they
  // are in place when the sequence first needs them.
  TovuInputDelayStarter* AddStarter() {
    auto* s = CreateObject("Starter").AddComponent<TovuInputDelayStarter>();
    s->eventSystem = eventSystem;
    s->uiInputModule = module;
    s->pointerInput = pointer;
    s->controller = controller;
    return s;
  }
  // Steps frame by frame and notes the frame in which each component came on.
  std::map<std::string, std::int64_t> RunAndNoteFrames(int frames) {
    std::map<std::string, std::int64_t> on;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      auto note = [&](const char* name, Component* c) {
        // Only the first frame in which a component is seen enabled is kept. The look comes after
        // the step, so the number belongs to the frame that did the switching.
        if (c && c->Enabled() && !on.count(name)) on[name] = Time::FrameCount();
      };
      note("eventSystem", eventSystem);
      note("module", module);
      note("pointer", pointer);
      note("controller", controller);
    }
    return on;
  }

  TestWorld world;
  UiEventSystem* eventSystem = nullptr;
  UiInputModule* module = nullptr;
  PointerInputManager* pointer = nullptr;
  TovuGestureController* controller = nullptr;
};

TEST_F(TovuInputDelayStarterTest, SwitchesInputOnTwoFramesApartThenItself) {
  TovuInputDelayStarter* starter = AddStarter();
  // The last component comes on in frame 9, which leaves three frames for the starter to finish
  // and switch itself off.
  auto on = RunAndNoteFrames(12);
  const std::int64_t first = 1;  // the starter's first frame
  // With the first frame at 1 the four come on in frames 3, 5, 7 and 9. A component that never
  // came on would be missing from the map and read as 0, which fails here too.
  EXPECT_EQ(on["eventSystem"], first + 2);
  EXPECT_EQ(on["module"], first + 4);
  EXPECT_EQ(on["pointer"], first + 6);
  EXPECT_EQ(on["controller"], first + 8);
  EXPECT_FALSE(starter->Enabled());
  EXPECT_EQ(UiEventSystem::Current(), eventSystem);
  EXPECT_TRUE(pointer->Controls()->pointer.enabled());
  // From here on a press reaches the gestures.
  int presses = 0;
  controller->Pressed += [&](const tovu::TapInput&) { ++presses; };
  // The whole chain is tried once: the injected button passes the manager and the controller and
  // must arrive exactly one time.
  InputSystem::Current()->InjectMouseButton(MouseButton::Left, true, {10, 10}, 5.0);
  world.Step();
  EXPECT_EQ(presses, 1);
  auto infos = world.LogCapture().Texts(LogLevel::Info);
  EXPECT_NE(std::find(infos.begin(), infos.end(), "Starting input start"), infos.end());
  EXPECT_NE(std::find(infos.begin(), infos.end(), "Starting input done"), infos.end());
}

TEST_F(TovuInputDelayStarterTest, AnotherSceneEventSystemIsDestroyed) {
  auto& other = CreateObject("OtherEventSystem");
  other.AddComponent<UiEventSystem>();
  // The starter's own event system is still disabled, so the other one is current at this point;
  // otherwise the test would prove nothing about replacing it.
  ASSERT_EQ(UiEventSystem::Current(), other.GetComponent<UiEventSystem>());
  AddStarter();
  // Four frames take the sequence past frame 3, where its event system comes on. The other one's
  // whole object must be gone, not just its component.
  world.Step(4);
  EXPECT_EQ(Engine::Get().FindObject("OtherEventSystem"), nullptr);
  EXPECT_EQ(UiEventSystem::Current(), eventSystem);
}

// One engine at a time: each case gets a world of its own.
TEST(TovuInputDelayStarterFailureTest, MissingFieldStopsTheSequenceNamingTheStep) {
  struct Case {
    const char* field;
    const char* error;
    int enabledBefore;  // how many of the four came on before the failing step
  };
  // The logged step number rises with the position of the missing field, from 2 to 5, and the
  // components before it stay on. Without pointerInput, for example, the event system and the
  // module are enabled and the sequence ends there.
  const Case cases[] = {{"eventSystem", "Routine failed: TovuInputDelayStarter + 2", 0},
                        {"uiInputModule", "Routine failed: TovuInputDelayStarter + 3", 1},
                        {"pointerInput", "Routine failed: TovuInputDelayStarter + 4", 2},
                        {"controller", "Routine failed: TovuInputDelayStarter + 5", 3}};
  for (const Case& c : cases) {
    TestWorld fresh;
    fresh.OpenEmptyScene();
    auto* es = Disabled<UiEventSystem>("EventSystem");
    auto* mod = Disabled<UiInputModule>("InputModule");
    auto* ptr = Disabled<PointerInputManager>("Pointer");
    auto* gc = Disabled<TovuGestureController>("Gestures");
    auto* s = CreateObject("Starter").AddComponent<TovuInputDelayStarter>();
    // Held as a string so that the comparisons below look at the text and not at the addresses of
    // two literals.
    std::string field = c.field;
    if (field != "eventSystem") s->eventSystem = es;
    if (field != "uiInputModule") s->uiInputModule = mod;
    if (field != "pointerInput") s->pointerInput = ptr;
    if (field != "controller") s->controller = gc;
    // Long enough for a complete sequence, so whatever is still off was stopped by the failure and
    // not by a lack of frames.
    fresh.Step(12);
    EXPECT_TRUE(fresh.LogCapture().ContainsAt(LogLevel::Error, c.error)) << c.field;
    // Each enabled component adds 1 to the sum.
    int enabled = es->Enabled() + mod->Enabled() + ptr->Enabled() + gc->Enabled();
    EXPECT_EQ(enabled, c.enabledBefore) << c.field;
    EXPECT_TRUE(s->Enabled()) << c.field;  // it never got to switch itself off
  }
}

}  // namespace
