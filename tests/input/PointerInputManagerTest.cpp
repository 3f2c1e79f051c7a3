#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/input/InputSystem.hpp"
#include "input/Helpers.hpp"
#include "input/PointerInputManager.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using tovu::Helpers;
using tovu::PointerControls;
using tovu::PointerInput;
using tovu::PointerInputManager;
using Kind = PointerEvent::Kind;

namespace {

// One recorded callback. The sample is kept by value, so an entry still shows the state at its own
// event after later events have arrived.
struct Seen {
  std::string kind;
  PointerInput sample;
  double time;
};

class PointerInputManagerTest : public ::testing::Test {
 protected:
  // The scene is opened before the input system is asked for, and the assertion stops the setup
  // before a null pointer could be used. The handlers are attached before a test injects anything,
  // so the record starts complete.
  void SetUp() override {
    world.OpenEmptyScene();
    input = InputSystem::Current();
    ASSERT_NE(input, nullptr);
    manager = CreateObject("Pointer").AddComponent<PointerInputManager>();
    // A factory for handlers: the outer call fixes the event's name, the inner function receives
    // the event. Only the pointer to the name is captured, which holds because the names passed in
    // are string literals and live as long as the program.
    auto record = [this](const char* kind) {
      return [this, kind](const PointerInput& p, double t) { seen.push_back({kind, p, t}); };
    };
    manager->Pressed += record("Pressed");
    manager->Dragged += record("Dragged");
    manager->Released += record("Released");
  }
  // Flattens the record to text such as "Pressed -1", so one comparison covers the kind, the id,
  // the order and the number of events.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (auto& s : seen) out.push_back(s.kind + " " + std::to_string(s.sample.InputId));
    return out;
  }

  // Declared before the world: tearing the world down releases what is still pressed.
  std::vector<Seen> seen;
  TestWorld world;
  // Both pointers are borrowed: the engine and the scene own the objects, and they are valid only
  // while the world stands.
  InputSystem* input = nullptr;
  PointerInputManager* manager = nullptr;
};

// The expected times are the ones given at injection, 1.0, 1.1 and 1.2, not the time of the frame
// in which they were processed. The left mouse button reports under id -1.
TEST_F(PointerInputManagerTest, MousePressMoveReleaseGiveOneIdAndTheEventTimes) {
  input->InjectMouseMove({50, 50}, 0.5);  // hovering is no contact: nothing to report
  input->InjectMouseButton(MouseButton::Left, true, {100, 200}, 1.0);
  world.Step();
  input->InjectMouseMove({110, 205}, 1.1);
  world.Step();
  input->InjectMouseButton(MouseButton::Left, false, {120, 210}, 1.2);
  world.Step();
  // The list starts with the press, so the hover at 0.5 left no entry. A fatal assertion is used
  // because the lines below index seen[0] to seen[2].
  ASSERT_EQ(Kinds(), (std::vector<std::string>{"Pressed -1", "Dragged -1", "Released -1"}));
  EXPECT_TRUE(seen[0].sample.Contact);
  EXPECT_FALSE(seen[2].sample.Contact);
  EXPECT_EQ(seen[1].sample.Position, (Vec2{110, 205}));
  EXPECT_EQ(seen[2].sample.Position, (Vec2{120, 210}));
  EXPECT_DOUBLE_EQ(seen[0].time, 1.0);
  EXPECT_DOUBLE_EQ(seen[1].time, 1.1);
  EXPECT_DOUBLE_EQ(seen[2].time, 1.2);
  EXPECT_FALSE(manager->Dragging());
  // The right button is not the pointer's contact.
  input->InjectMouseButton(MouseButton::Right, true, {1, 1}, 2);
  input->InjectMouseButton(MouseButton::Right, false, {1, 1}, 2.1);
  world.Step();
  // Still the three entries of the left button's press; a right click would have raised the count
  // to five.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PointerInputManagerTest, OptionalFieldsAppearOnlyWhenTheDeviceReportsThem) {
  // A pen that goes down with no tilt and a twist of 0 must give empty optionals, not zeros, so a
  // listener can tell "not reported" from a measured value.
  input->InjectPen(Kind::Down, {10, 10}, 0.5f, std::nullopt, 0, 1.0);
  world.Step();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].sample.InputId, Helpers::PenInputId);
  EXPECT_FALSE(seen[0].sample.Tilt.has_value());
  EXPECT_FALSE(seen[0].sample.Twist.has_value());
  EXPECT_FALSE(seen[0].sample.Radius.has_value());
  ASSERT_TRUE(seen[0].sample.Pressure.has_value());
  EXPECT_FLOAT_EQ(*seen[0].sample.Pressure, 0.5f);

  // Both moves and the release are handled in one step, yet they must come out as separate events.
  // The first move carries tilt and twist; the second has a tilt of 0.000001, which counts as
  // none.
  input->InjectPen(Kind::Move, {12, 10}, 0.6f, Vec2{0.3f, -0.4f}, 0.25f, 1.1);
  input->InjectPen(Kind::Move, {14, 10}, 0.6f, Vec2{1e-6f, 0}, 0.25f,
                   1.2);  // below the tilt threshold
  input->InjectPen(Kind::Up, {14, 10}, 0, std::nullopt, 0, 1.3);
  world.Step();
  // The number is the smallest 32-bit integer, the value of PenInputId checked above. It is far
  // from the mouse's -1 and from the touch ids used here.
  ASSERT_EQ(Kinds(), (std::vector<std::string>{"Pressed -2147483648", "Dragged -2147483648",
                                               "Dragged -2147483648", "Released -2147483648"}));
  ASSERT_TRUE(seen[1].sample.Tilt.has_value());
  EXPECT_EQ(*seen[1].sample.Tilt, (Vec2{0.3f, -0.4f}));
  ASSERT_TRUE(seen[1].sample.Twist.has_value());
  EXPECT_FLOAT_EQ(*seen[1].sample.Twist, 0.25f);
  EXPECT_FALSE(seen[2].sample.Tilt.has_value());
  // The release was injected with pressure 0, and that too is reported as no pressure.
  EXPECT_FALSE(seen[3].sample.Pressure.has_value());

  // A finger's own id, 42, is passed on unchanged. Its radius is reported here, while its pressure
  // of 0 is again left empty.
  input->InjectTouch(Kind::Down, 42, {300, 400}, 0, Vec2{3, 4}, 2.0);
  world.Step();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[4].sample.InputId, 42);
  EXPECT_FALSE(seen[4].sample.Pressure.has_value());
  ASSERT_TRUE(seen[4].sample.Radius.has_value());
  EXPECT_EQ(*seen[4].sample.Radius, (Vec2{3, 4}));
}

TEST_F(PointerInputManagerTest, SchemesLeftOutAreMaskedOff) {
  EXPECT_FALSE(manager->Controls()->bindingMask().has_value());  // all three: no mask
  // Changing a flag is not enough by itself in this test: SyncBindingMask has to run afterwards to
  // turn the flags into the mask. With the pen off, the remaining group names are joined by a
  // semicolon.
  manager->m_UsePen = false;
  manager->SyncBindingMask();
  ASSERT_TRUE(manager->Controls()->bindingMask().has_value());
  EXPECT_EQ(manager->Controls()->bindingMask()->groups, "Mouse;Touch");

  input->InjectPen(Kind::Down, {10, 10}, 1, Vec2{0.5f, 0.5f}, 0, 1.0);
  input->InjectPen(Kind::Move, {20, 10}, 1, Vec2{0.5f, 0.5f}, 0, 1.1);
  input->InjectPen(Kind::Up, {20, 10}, 1, Vec2{0.5f, 0.5f}, 0, 1.2);
  world.Step();
  // A whole pen stroke with pressure and tilt went in and nothing came out, so the mask stops the
  // press as well as the moves.
  EXPECT_TRUE(seen.empty());
  input->InjectMouseButton(MouseButton::Left, true, {5, 5}, 2.0);
  input->InjectMouseButton(MouseButton::Left, false, {5, 5}, 2.1);
  input->InjectTouch(Kind::Down, 3, {7, 7}, 1, {}, 2.2);
  input->InjectTouch(Kind::Up, 3, {7, 7}, 1, {}, 2.3);
  world.Step();
  EXPECT_EQ(Kinds(),
            (std::vector<std::string>{"Pressed -1", "Released -1", "Pressed 3", "Released 3"}));

  // With no scheme left the result must be silence. If an empty choice were treated like the full
  // one, where there is no mask, this mouse press would appear as a fifth entry.
  manager->m_UseMouse = manager->m_UsePen = manager->m_UseTouch = false;
  manager->SyncBindingMask();
  input->InjectMouseButton(MouseButton::Left, true, {5, 5}, 3.0);
  world.Step();
  EXPECT_EQ(seen.size(), 4u);
}

// One flag decides between press and drag for all fingers. Finger 5 goes down and sets it, so
// finger 6 going down is already "Dragged 6", as is its first move. Lifting finger 5 clears the
// flag, and the next move of finger 6, still in contact, then counts as "Pressed 6".
TEST_F(PointerInputManagerTest, FingersShareOneDraggingFlag) {
  input->InjectTouch(Kind::Down, 5, {100, 100}, 1, {}, 1.0);
  input->InjectTouch(Kind::Down, 6, {400, 100}, 1, {}, 1.1);
  input->InjectTouch(Kind::Move, 6, {410, 100}, 1, {}, 1.2);
  input->InjectTouch(Kind::Up, 5, {100, 100}, 1, {}, 1.3);
  input->InjectTouch(Kind::Move, 6, {420, 100}, 1, {}, 1.4);
  world.Step();
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"Pressed 5", "Dragged 6", "Dragged 6", "Released 5",
                                               "Pressed 6"}));
}

TEST_F(PointerInputManagerTest, DisablingEndsAPressAndADisabledManagerHearsNothing) {
  input->InjectMouseButton(MouseButton::Left, true, {100, 100}, 1.0);
  input->InjectMouseMove({130, 140}, 1.1);
  world.Step();
  // No frame is run between this call and the check below, so the release has to be raised inside
  // SetEnabled itself.
  manager->SetEnabled(false);
  ASSERT_EQ(Kinds(), (std::vector<std::string>{"Pressed -1", "Dragged -1", "Released -1"}));
  EXPECT_EQ(seen[2].sample.Position, (Vec2{130, 140}));  // ends where the pointer was
  EXPECT_FALSE(manager->Dragging());
  // While the manager is off the button goes up and down again. Neither is reported, but the
  // button is held at the moment the manager comes back.
  input->InjectMouseButton(MouseButton::Left, false, {130, 140}, 1.2);
  input->InjectMouseButton(MouseButton::Left, true, {130, 140}, 1.3);
  world.Step();
  EXPECT_EQ(seen.size(), 3u);
  manager->SetEnabled(true);
  input->InjectMouseMove({150, 150}, 1.4);  // still held: the press picks up again
  world.Step();
  // The dragging flag was cleared on disabling, so the first move with the button held is reported
  // as a press and not as a drag.
  EXPECT_EQ(Kinds().back(), "Pressed -1");
}

TEST_F(PointerInputManagerTest, UiMapHasItsTenActionsAndWorksWithoutAGamepad) {
  auto& ui = manager->Controls()->UI;
  EXPECT_TRUE(ui.enabled());
  EXPECT_EQ(ui.Get().Actions().size(), 10u);
  for (const char* name :
       {"Navigate", "Submit", "Cancel", "Point", "Click", "ScrollWheel", "MiddleClick",
        "RightClick", "TrackedDevicePosition", "TrackedDeviceOrientation"})
    EXPECT_NE(manager->Controls()->FindAction(std::string("UI/") + name), nullptr) << name;
  EXPECT_THROW(manager->Controls()->FindAction("UI/Jump", true), std::invalid_argument);

  std::vector<std::string> heard;
  ui.Submit.performed += [&](const engine::input::CallbackContext&) { heard.push_back("Submit"); };
  ui.Navigate.performed += [&](const engine::input::CallbackContext& c) {
    Vec2 v = c.ReadValue<Vec2>();
    heard.push_back("Navigate " + std::to_string(static_cast<int>(v.x)) + "," +
                    std::to_string(static_cast<int>(v.y)));
  };
  input->InjectKey(engine::Key::Return, true, 1.0);
  input->InjectKey(engine::Key::Left, true, 1.1);
  world.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"Submit", "Navigate -1,0"}));
  EXPECT_EQ(world.LogCapture().Count(LogLevel::Error), 0);
}

TEST_F(PointerInputManagerTest, ControlSchemesNameTheirGroupAndRequiredDevice) {
  PointerControls& controls = *manager->Controls();
  // The scheme is held by reference, so the controls must outlive the table; the manager owns them
  // for the whole test.
  struct Case {
    const engine::input::InputControlScheme& scheme;
    const char* name;
    const char* device;
  };
  const Case cases[] = {{controls.MouseScheme(), "Mouse", "<Mouse>"},
                        {controls.PenScheme(), "Pen", "<Pen>"},
                        {controls.TouchScheme(), "Touch", "<Touchscreen>"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.scheme.name, c.name);
    EXPECT_EQ(c.scheme.bindingGroup, c.name);
    // Fatal, because the next lines read the first requirement. The loop also pins the group name
    // to the scheme's name, the same names that make up the mask text "Mouse;Touch".
    ASSERT_EQ(c.scheme.deviceRequirements.size(), 1u);
    EXPECT_EQ(c.scheme.deviceRequirements[0].controlPath, c.device);
    EXPECT_FALSE(c.scheme.deviceRequirements[0].isOptional);
  }
  // The check runs against the devices present in this world: what the mouse scheme requires is
  // there, a touchscreen is not.
  EXPECT_TRUE(controls.MouseScheme().SupportsDevices(input->Devices()));
  EXPECT_FALSE(controls.TouchScheme().SupportsDevices(input->Devices()));
}

}  // namespace
