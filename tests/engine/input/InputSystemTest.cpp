#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.hpp"
#include "support/PointerExpect.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::ExpectPointerAt;
using testing_support::TestWorld;
using Kind = PointerEvent::Kind;

namespace {

// Shared set-up: an empty scene, a borrowed pointer to the current input system and one
// subscription that appends to raised for the whole test.
class InputSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    input = InputSystem::Current();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use input without
    // checking it again.
    ASSERT_NE(input, nullptr);
    input->pointerEvent += [this](const PointerEvent& e) { raised.push_back(e); };
  }
  // One frame; returns the pointer events it raised.
  std::vector<PointerEvent> Frame() {
    // Cleared before the step, so raised still holds this frame's events after the call. The
    // caller gets a copy, which a later Frame() leaves alone.
    raised.clear();
    world.Step();
    return raised;
  }

  TestWorld world;
  InputSystem* input = nullptr;
  std::vector<PointerEvent> raised;
};

TEST_F(InputSystemTest, MousePressMoveReleaseAcrossFrames) {
  const Mouse& mouse = input->GetMouse();
  input->InjectMouseButton(engine::MouseButton::Left, true, {100, 200}, 1.0);
  auto f1 = Frame();
  ASSERT_EQ(f1.size(), 1u);
  ExpectPointerAt(f1[0], Kind::Down, {100, 200}, 1.0);
  EXPECT_TRUE(f1[0].contact);
  EXPECT_EQ(f1[0].button, engine::MouseButton::Left);
  EXPECT_TRUE(mouse.Left().WasPressedThisFrame());
  EXPECT_TRUE(mouse.Left().IsPressed());

  input->InjectMouseMove({130, 160}, 1.1);
  auto f2 = Frame();
  ASSERT_EQ(f2.size(), 1u);
  ExpectPointerAt(f2[0], Kind::Move, {130, 160}, 1.1);
  EXPECT_TRUE(f2[0].contact);
  EXPECT_EQ(f2[0].delta, (Vec2{30, -40}));
  EXPECT_FALSE(mouse.Left().WasPressedThisFrame()) << "a press is news for one frame only";
  EXPECT_TRUE(mouse.Left().IsPressed());
  EXPECT_EQ(mouse.Delta(), (Vec2{30, -40}));

  input->InjectMouseButton(engine::MouseButton::Left, false, {130, 160}, 1.2);
  auto f3 = Frame();
  ASSERT_EQ(f3.size(), 1u);
  ExpectPointerAt(f3[0], Kind::Up, {130, 160}, 1.2);
  EXPECT_FALSE(f3[0].contact);
  EXPECT_TRUE(mouse.Left().WasReleasedThisFrame());
  EXPECT_FALSE(mouse.Left().IsPressed());

  EXPECT_TRUE(Frame().empty());
  EXPECT_FALSE(mouse.Left().WasReleasedThisFrame());
  EXPECT_EQ(mouse.Delta(), (Vec2{0, 0}));
}

TEST_F(InputSystemTest, PressAndReleaseInOneFrameShowBothFlags) {
  const Mouse& mouse = input->GetMouse();
  // Both events fall into one frame and the button ends it up. Keeping both flags lets code that
  // polls once per frame notice such a short click.
  input->InjectMouseButton(engine::MouseButton::Right, true, {5, 5});
  input->InjectMouseButton(engine::MouseButton::Right, false, {5, 5});
  auto f = Frame();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].kind, Kind::Down);
  EXPECT_EQ(f[1].kind, Kind::Up);
  EXPECT_FALSE(f[0].contact) << "only the left button is the pointer's contact";
  EXPECT_TRUE(mouse.Right().WasPressedThisFrame());
  EXPECT_TRUE(mouse.Right().WasReleasedThisFrame());
  EXPECT_FALSE(mouse.Right().IsPressed());
  EXPECT_FALSE(mouse.Left().WasPressedThisFrame());
}

TEST_F(InputSystemTest, TwoFingersKeepTheirIdsAndPositions) {
  input->InjectTouch(Kind::Down, 3, {100, 100}, 0.5f, {4, 4}, 2.0);
  input->InjectTouch(Kind::Down, 8, {600, 900}, 1.0f, {}, 2.01);
  auto f1 = Frame();
  ASSERT_EQ(f1.size(), 2u);
  EXPECT_EQ(f1[0].id, 3);
  EXPECT_EQ(f1[1].id, 8);
  EXPECT_EQ(f1[0].device, PointerDevice::Touch);
  EXPECT_FLOAT_EQ(f1[0].pressure, 0.5f);
  EXPECT_EQ(f1[0].radius, (Vec2{4, 4}));
  Touchscreen* screen = input->GetTouchscreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->ActiveCount(), 2);
  EXPECT_TRUE(screen->Find(3)->pressedThisFrame);

  input->InjectTouch(Kind::Up, 3, {110, 100}, 0.5f, {}, 2.1);
  input->InjectTouch(Kind::Move, 8, {600, 700}, 1.0f, {}, 2.1);
  auto f2 = Frame();
  ASSERT_EQ(f2.size(), 2u);
  ExpectPointerAt(f2[0], Kind::Up, {110, 100}, 2.1);
  EXPECT_FALSE(f2[0].contact);
  ExpectPointerAt(f2[1], Kind::Move, {600, 700}, 2.1);
  EXPECT_EQ(f2[1].delta, (Vec2{0, -200}));
  EXPECT_EQ(screen->Find(3)->phase, TouchPhase::Ended);
  EXPECT_FALSE(screen->Find(8)->pressedThisFrame);
  EXPECT_EQ(screen->Find(8)->phase, TouchPhase::Moved);
  EXPECT_EQ(screen->Find(8)->startPosition, (Vec2{600, 900}));

  Frame();
  EXPECT_EQ(screen->Find(3), nullptr) << "a lifted finger is gone the frame after";
  EXPECT_EQ(screen->Find(8)->phase, TouchPhase::Stationary);
}

TEST_F(InputSystemTest, TouchWithoutAPressIsIgnoredWithAWarning) {
  // Neither event has a pressed finger 4 to belong to, so both are dropped and no pointer event is
  // raised.
  input->InjectTouch(Kind::Move, 4, {1, 1});
  input->InjectTouch(Kind::Up, 4, {1, 1});
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Warning, "touch 4 Move without a press"));
}

TEST_F(InputSystemTest, PenSamplesCarryTiltOnlyWhenReported) {
  // nullopt stands for a pen that reports no tilt. hasTilt keeps that apart from a reported tilt
  // of (0, 0), which tilt alone could not show.
  input->InjectPen(Kind::Down, {50, 60}, 0.7f, std::nullopt, 0, 4.0);
  input->InjectPen(Kind::Move, {55, 60}, 0.8f, Vec2{0.3f, -0.2f}, 1.5f, 4.1);
  auto f = Frame();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].device, PointerDevice::Pen);
  EXPECT_FALSE(f[0].hasTilt);
  EXPECT_EQ(f[0].tilt, (Vec2{0, 0}));
  EXPECT_TRUE(f[0].contact);
  EXPECT_TRUE(f[1].hasTilt);
  EXPECT_EQ(f[1].tilt, (Vec2{0.3f, -0.2f}));
  EXPECT_FLOAT_EQ(f[1].twist, 1.5f);
  ASSERT_NE(input->GetPen(), nullptr);
  // The press came with the first sample of the frame and the pressure with the last, 0.8 and not
  // 0.7.
  EXPECT_TRUE(input->GetPen()->Tip().WasPressedThisFrame());
  EXPECT_FLOAT_EQ(input->GetPen()->Pressure(), 0.8f);
}

TEST_F(InputSystemTest, TouchAndPenDevicesAppearWithTheirFirstEvent) {
  std::vector<std::string> added;
  input->deviceAdded += [&](InputDevice& d) { added.push_back(d.Name()); };
  auto kinds = [&] {
    std::vector<DeviceKind> k;
    for (auto* d : input->Devices()) k.push_back(d->Kind());
    return k;
  };
  EXPECT_EQ(kinds(), (std::vector<DeviceKind>{DeviceKind::Mouse, DeviceKind::Keyboard}));
  EXPECT_FALSE(input->HasDevice(DeviceKind::Touchscreen));

  input->InjectTouch(Kind::Down, 1, {1, 1});
  input->InjectTouch(Kind::Down, 2, {2, 2});
  std::vector<std::string> seenBeforeEvent;
  // Copies the list of announced names while an event is being raised, which lets the test compare
  // the order of the two.
  input->pointerEvent += [&](const PointerEvent&) { seenBeforeEvent = added; };
  Frame();
  // Two fingers make one touchscreen, announced once.
  EXPECT_EQ(added, (std::vector<std::string>{"Touchscreen"}));
  EXPECT_EQ(seenBeforeEvent, added) << "the device is announced before its first event";
  input->InjectPen(Kind::Move, {1, 1});
  Frame();
  EXPECT_EQ(kinds(), (std::vector<DeviceKind>{DeviceKind::Mouse, DeviceKind::Keyboard,
                                              DeviceKind::Touchscreen, DeviceKind::Pen}));
  EXPECT_EQ(added.size(), 2u);
}

TEST(InputPenNames, TouchDevicesNamedLikePensArePens) {
  // The words count anywhere in the name and in any case: "PEN" alone and a "stylus" at the end
  // both make a pen. An empty name does not.
  struct Case {
    const char* name;
    bool pen;
  } cases[] = {{"Wacom Pen", true},
               {"ELAN Touchscreen stylus", true},
               {"PEN", true},
               {"ELAN Touchscreen", false},
               {"", false}};
  for (auto& c : cases) EXPECT_EQ(InputSystem::LooksLikePen(c.name), c.pen) << c.name;
}

TEST_F(InputSystemTest, KeyDownAndUpAreNewsForOneFrame) {
  input->HandleEvent(KeyEvent{Key::S, true, 0.1});
  world.Step();
  EXPECT_TRUE(input->GetKeyDown(Key::S));
  EXPECT_TRUE(input->GetKey(Key::S));
  EXPECT_TRUE(input->AnyKeyDown());
  EXPECT_FALSE(input->GetKeyDown(Key::A));
  ASSERT_EQ(input->FrameKeyEvents().size(), 1u);
  EXPECT_DOUBLE_EQ(input->FrameKeyEvents()[0].time, 0.1);

  input->HandleEvent(KeyEvent{Key::S, true, 0.2});  // held already: no new press
  world.Step();
  EXPECT_FALSE(input->GetKeyDown(Key::S));
  EXPECT_FALSE(input->AnyKeyDown());
  EXPECT_TRUE(input->AnyKey());

  input->InjectKey(Key::S, false, 5.0);
  world.Step();
  EXPECT_TRUE(input->GetKeyUp(Key::S));
  EXPECT_FALSE(input->GetKey(Key::S));
  EXPECT_FALSE(input->AnyKey());
  world.Step();
  EXPECT_FALSE(input->GetKeyUp(Key::S));
}

// A component polling in Update sees a key down in exactly one Update.
struct KeyWatcher : Component {
  int downs = 0;
  void Update() override {
    if (InputSystem::Current()->GetKeyDown(Key::Escape)) ++downs;
  }
};

TEST_F(InputSystemTest, UpdateSeesAKeyDownOnce) {
  auto& watcher = *CreateObject("watcher").AddComponent<KeyWatcher>();
  world.Step();
  input->InjectKey(Key::Escape, true);
  world.Step(5);
  EXPECT_EQ(watcher.downs, 1);
}

TEST_F(InputSystemTest, InjectedTimesDefaultToTheRealTimeAtTheCall) {
  world.Step(3);
  double now = Time::RealtimeSinceStartup();
  ASSERT_GT(now, 0);
  input->InjectMouseMove({1, 1});
  PointerEvent e;
  e.device = PointerDevice::Mouse;
  e.position = {2, 2};
  input->InjectPointer(e);
  input->InjectKey(Key::A, true);
  world.Step();
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_DOUBLE_EQ(raised[0].time, now);
  EXPECT_DOUBLE_EQ(raised[1].time, now);
  EXPECT_DOUBLE_EQ(input->FrameKeyEvents().at(0).time, now);
}

TEST_F(InputSystemTest, EventsInjectedWhileRaisingWaitForTheNextFrame) {
  // The handler injects a release while the press is being raised, and echoed limits it to one.
  // The release goes to the queue, so this frame returns only the press. Without that rule, a
  // handler that answers events with events could keep a frame from ending.
  bool echoed = false;
  input->pointerEvent += [&](const PointerEvent& e) {
    if (e.kind == Kind::Down && !echoed) {
      echoed = true;
      input->InjectMouseButton(engine::MouseButton::Left, false, e.position);
    }
  };
  input->InjectMouseButton(engine::MouseButton::Left, true, {9, 9});
  EXPECT_EQ(Frame().size(), 1u);
  EXPECT_EQ(input->PendingCount(), 1u);
  auto f2 = Frame();
  ASSERT_EQ(f2.size(), 1u);
  EXPECT_EQ(f2[0].kind, Kind::Up);
}

TEST_F(InputSystemTest, ThePumpRunsInsideTheFrameAfterTheFlagsAreCleared) {
  input->InjectKey(Key::A, true);
  world.Step();
  ASSERT_TRUE(input->GetKeyDown(Key::A));
  bool flagClearedWhenPumped = false;
  input->SetEventPump([&] {
    flagClearedWhenPumped = !input->GetKeyDown(Key::A);
    PointerEvent press;
    press.kind = Kind::Down;
    press.button = MouseButton::Left;
    press.position = {10, 10};
    press.time = 0.05;
    input->HandleEvent(press);
  });
  auto f = Frame();
  EXPECT_TRUE(flagClearedWhenPumped);
  ASSERT_EQ(f.size(), 1u) << "a pumped event belongs to the frame that pumped it";
  ExpectPointerAt(f[0], Kind::Down, {10, 10}, 0.05);
  input->SetEventPump(nullptr);
}

TEST_F(InputSystemTest, ScrollAddsUpWithinAFrame) {
  input->HandleEvent(ScrollEvent{{0, -1.5f}, 1.0});
  input->InjectMouseScroll({0, 2});
  world.Step();
  EXPECT_EQ(input->GetMouse().Scroll(), (Vec2{0, 0.5f}));
  world.Step();
  EXPECT_EQ(input->GetMouse().Scroll(), (Vec2{0, 0}));
}

// What the platform hands over is dropped while live input is off (a replay plays alone);
// injected events still arrive, and typed text is the frame's for one frame.
TEST_F(InputSystemTest, PlatformEventsWaitForLiveInputAndTextLastsAFrame) {
  input->SetLiveInput(false);
  input->HandleEvent(KeyEvent{Key::A, true, 1.0});
  input->HandleEvent(TextInputEvent{"a", 1.0});
  input->InjectKey(Key::B, true);
  world.Step();
  EXPECT_FALSE(input->GetKey(Key::A));
  EXPECT_TRUE(input->GetKeyDown(Key::B));
  EXPECT_EQ(input->FrameText(), "");

  input->SetLiveInput(true);
  std::string heard;
  input->textInput += [&](const TextInputEvent& t) { heard += t.text; };
  input->HandleEvent(TextInputEvent{"пр", 2.0});
  input->InjectText("!");
  world.Step();
  EXPECT_EQ(input->FrameText(), "пр!");
  EXPECT_EQ(heard, "пр!");
  world.Step();
  EXPECT_EQ(input->FrameText(), "");
}

}  // namespace
