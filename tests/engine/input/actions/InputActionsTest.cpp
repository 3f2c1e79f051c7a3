#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.hpp"
#include "engine/input/actions/InputActionAsset.hpp"
#include "engine/input/actions/InputControlPath.hpp"
#include "engine/input/actions/InputControlTree.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using namespace engine::input;
using testing_support::TestWorld;
using Kind = PointerEvent::Kind;

namespace {

// One callback as it was seen, copied out of its context so that it can be checked after the step.
// The device is kept by name, empty if the context had none.
struct Call {
  std::string phase;
  double time;
  std::string device;
  InputValue value;
};

class InputActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    input = InputSystem::Current();
    ASSERT_NE(input, nullptr);
  }

  // One map "m" with one action "a" of the given type; bindings added by the test.
  InputAction& MakeAction(InputActionType type) {
    // Replaces the map of an earlier call, which ends any action reference taken from it. Bind
    // uses map unchecked, so this has to run first.
    map = std::make_unique<InputActionMap>("m");
    InputAction& a = map->AddAction("a", type);
    Record(a);
    return a;
  }
  // The binding finds its action by the name "a". groups may list several groups parted by
  // semicolons, as in "Left;Both".
  void Bind(std::string path, std::string groups = {}) {
    InputBinding b;
    b.path = std::move(path);
    b.groups = std::move(groups);
    b.action = "a";
    map->AddBinding(b);
  }
  void Record(InputAction& a) {
    // Makes one handler for each phase. phase points to a string literal, so the copy in the
    // handler stays valid after Record returns.
    auto add = [this](const char* phase) {
      return [this, phase](const CallbackContext& c) {
        Call call{phase, c.Time(), c.Device() ? c.Device()->Name() : "", {}};
        // Buttons keep their value in x, vectors in x and y; a composite's value is read elsewhere.
        try {
          // A value that cannot be read as a Vec2 throws, which leaves call.value as constructed.
          // The call is recorded all the same, so the list of phases has no gaps.
          call.value = InputValue::Of(ControlValue::Vector2(c.ReadValue<Vec2>()));
        } catch (const std::invalid_argument&) {
        }
        calls.push_back(call);
      };
    };
    a.started += add("started");
    a.performed += add("performed");
    a.canceled += add("canceled");
  }
  std::vector<std::string> Phases() const {
    std::vector<std::string> out;
    for (auto& c : calls) out.push_back(c.phase);
    return out;
  }

  // Members are destroyed from the last to the first, so the order counts: the map goes before the
  // world whose devices it is bound to, and calls, which the handlers write to, goes last.
  std::vector<Call> calls;
  TestWorld world;
  InputSystem* input = nullptr;
  std::unique_ptr<InputActionMap> map;
};

// ---- control paths --------------------------------------------------------------------------

TEST_F(InputActionsTest, ControlPathsPickControlsByLayoutNameWildcardAndUsage) {
  // Both devices are added by hand, because without an event they would not exist yet. The tree is
  // taken afterwards so that it holds their controls.
  input->AddDevice(DeviceKind::Touchscreen);
  input->AddDevice(DeviceKind::Pen);
  auto tree = InputControlTree::Current();
  ASSERT_TRUE(tree);
  auto* mouse = &input->GetMouse();
  auto* keyboard = &input->GetKeyboard();
  auto* touch = input->GetTouchscreen();
  auto* pen = input->GetPen();
  struct Case {
    const char* path;
    InputDevice* device;
    const char* control;
    bool matches;
  };
  // Layout and control names match in any case. <Pointer> takes in the pen's position, but not
  // touch0/position, which lies one level deeper than the path. touch* stands for any of the
  // numbered touches, and the rest of the path must still fit, so press is no match for position.
  // A usage in braces picks by role: {Submit} finds enter and not escape.
  const Case cases[] = {
      {"<Mouse>/leftButton", mouse, "leftButton", true},
      {"<mouse>/LEFTBUTTON", mouse, "leftButton", true},
      {"<Mouse>/leftButton", mouse, "rightButton", false},
      {"<Pen>/tip", pen, "tip", true},
      {"<Mouse>/position", pen, "position", false},
      {"<Pointer>/position", pen, "position", true},
      {"<Pointer>/position", touch, "touch0/position", false},
      {"<Touchscreen>/touch*/position", touch, "touch3/position", true},
      {"<Touchscreen>/touch*/position", touch, "touch3/press", false},
      {"<Touchscreen>/touch0/touchId", touch, "touch0/touchId", true},
      {"<Touchscreen>/touch0/touchId", touch, "touch1/touchId", false},
      {"*/{Submit}", keyboard, "enter", true},
      {"*/{Submit}", keyboard, "escape", false},
      {"*/{Cancel}", keyboard, "escape", true},
      {"<Keyboard>/w", keyboard, "w", true},
      {"<Gamepad>/dpad", keyboard, "w", false},
  };
  for (const Case& c : cases) {
    InputControl* control = tree->FindControl(*c.device, c.control);
    // Stops at a control name the tree does not have, since the pointer is dereferenced next.
    ASSERT_NE(control, nullptr) << c.control;
    EXPECT_EQ(InputControlPath(c.path).Matches(*control), c.matches)
        << c.path << " vs " << c.control;
  }
  // Malformed in different ways: empty, no device, no control, an empty segment, and a usage with
  // more after it. The bare <Mouse> is wrong here, although control schemes use that form for
  // whole devices.
  for (const char* bad : {"", "leftButton", "<Mouse>", "<Mouse>//x", "<Mouse>/{Submit}/x"})
    EXPECT_FALSE(InputControlPath(bad).Valid()) << bad;
}

// ---- action types -----------------------------------------------------------------------------

TEST_F(InputActionsTest, ValueActionStartsPerformsAndCancelsWithTheEventTimes) {
  MakeAction(InputActionType::Value);
  Bind("<Mouse>/leftButton");
  map->Enable();
  input->InjectMouseButton(MouseButton::Left, true, {10, 10}, 1.25);
  input->InjectMouseButton(MouseButton::Left, false, {10, 10}, 1.5);  // same frame: both reach it
  world.Step();
  EXPECT_EQ(Phases(), (std::vector<std::string>{"started", "performed", "canceled"}));
  ASSERT_EQ(calls.size(), 3u);
  // calls[1] is performed with the time of the press and calls[2] is canceled with that of the
  // release, though both ran in one step. A button's value is 1 in x while down and 0 at rest.
  EXPECT_DOUBLE_EQ(calls[1].time, 1.25);
  EXPECT_DOUBLE_EQ(calls[2].time, 1.5);
  EXPECT_EQ(calls[1].device, "Mouse");
  EXPECT_FLOAT_EQ(calls[1].value.control.v.x, 1);
  EXPECT_FLOAT_EQ(calls[2].value.control.v.x, 0);
  EXPECT_EQ(map->FindAction("a")->Phase(), InputActionPhase::Waiting);
}

TEST_F(InputActionsTest, ValueActionStaysInProgressWhileAnyBindingIsActuated) {
  InputAction& a = MakeAction(InputActionType::Value);
  Bind("<Mouse>/leftButton");
  Bind("<Keyboard>/space");
  map->Enable();
  input->InjectMouseButton(MouseButton::Left, true, {0, 0}, 1);
  input->InjectKey(engine::Key::Space, true, 2);
  input->InjectMouseButton(MouseButton::Left, false, {0, 0}, 3);
  world.Step();
  EXPECT_EQ(Phases(), (std::vector<std::string>{"started", "performed", "performed", "performed"}));
  EXPECT_TRUE(a.InProgress());
  input->InjectKey(engine::Key::Space, false, 4);
  world.Step();
  EXPECT_EQ(Phases().back(), "canceled");
  EXPECT_FALSE(a.InProgress());
}

TEST_F(InputActionsTest, ButtonActionPerformsOncePerPressAcrossItsBindings) {
  MakeAction(InputActionType::Button);
  Bind("<Keyboard>/enter");
  Bind("<Keyboard>/space");
  map->Enable();
  input->InjectKey(engine::Key::Return, true, 1);
  input->InjectKey(engine::Key::Space, true, 2);
  input->InjectKey(engine::Key::Return, false, 3);
  input->InjectKey(engine::Key::Space, false, 4);
  world.Step();
  EXPECT_EQ(Phases(), (std::vector<std::string>{"started", "performed", "canceled"}));
  EXPECT_DOUBLE_EQ(calls.back().time, 4);
}

TEST_F(InputActionsTest, PassThroughPerformsOnEveryChangeAndIgnoresStillEvents) {
  MakeAction(InputActionType::PassThrough);
  Bind("<Mouse>/position");
  map->Enable();
  input->InjectMouseMove({1, 2}, 1);
  input->InjectMouseMove({1, 2}, 2);  // no change: nothing to say
  input->InjectMouseMove({3, 4}, 3);
  world.Step();
  // The second move repeats (1, 2) and is skipped, so calls[1] is the move to (3, 4). A
  // pass-through action reports these changes with performed alone, without started or canceled.
  ASSERT_EQ(Phases(), (std::vector<std::string>{"performed", "performed"}));
  EXPECT_FLOAT_EQ(calls[1].value.control.v.x, 3);
  EXPECT_FLOAT_EQ(calls[1].value.control.v.y, 4);
}

TEST_F(InputActionsTest, DisabledMapHearsNothingAndDisablingMidPressCancels) {
  InputAction& a = MakeAction(InputActionType::Value);
  Bind("<Mouse>/leftButton");
  // Press and release both happen before enabling, so the button is at rest when the map starts to
  // listen and the press at 3 is a real change.
  input->InjectMouseButton(MouseButton::Left, true, {0, 0}, 1);
  input->InjectMouseButton(MouseButton::Left, false, {0, 0}, 2);
  world.Step();
  EXPECT_TRUE(calls.empty());
  // Enabling the action enables the map it belongs to, as the next line checks.
  a.Enable();
  EXPECT_TRUE(map->Enabled());
  input->InjectMouseButton(MouseButton::Left, true, {0, 0}, 3);
  world.Step();
  // Cancels at once, without a step, although the button is still down. The real release at 4 then
  // finds the action disabled and adds no fourth call.
  map->Disable();
  EXPECT_EQ(Phases(), (std::vector<std::string>{"started", "performed", "canceled"}));
  EXPECT_FLOAT_EQ(calls.back().value.control.v.x, 0);  // canceled with the button at rest
  EXPECT_EQ(a.Phase(), InputActionPhase::Disabled);
  input->InjectMouseButton(MouseButton::Left, false, {0, 0}, 4);
  world.Step();
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(InputActionsTest, FailingCallbackIsLoggedAndTheNextOneStillRuns) {
  InputAction& a = MakeAction(InputActionType::Button);
  Bind("<Keyboard>/a");
  a.performed += [](const CallbackContext&) { throw std::runtime_error("boom"); };
  map->Enable();
  input->InjectKey(engine::Key::A, true, 1);
  input->InjectKey(engine::Key::A, false, 2);
  world.Step();
  EXPECT_EQ(Phases(), (std::vector<std::string>{"started", "performed", "canceled"}));
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error,
                                            "Input action 'm/a': Performed callback failed: boom"));
}

TEST_F(InputActionsTest, TwoDVectorCompositeMakesANormalisedDirection) {
  MakeAction(InputActionType::Value);
  InputBinding composite;
  composite.path = "2DVector";
  composite.action = "a";
  composite.isComposite = true;
  map->AddBinding(composite);
  for (auto [part, key] : {std::pair{"up", "<Keyboard>/w"},
                           {"down", "<Keyboard>/s"},
                           {"left", "<Keyboard>/a"},
                           {"right", "<Keyboard>/d"}}) {
    InputBinding b;
    b.name = part;
    b.path = key;
    b.isPartOfComposite = true;
    map->AddBinding(b);
  }
  map->Enable();
  input->InjectKey(engine::Key::W, true, 1);
  input->InjectKey(engine::Key::D, true, 2);
  world.Step();
  ASSERT_EQ(Phases(), (std::vector<std::string>{"started", "performed", "performed"}));
  Vec2 v = map->FindAction("a")->ReadValue<Vec2>();
  EXPECT_NEAR(v.x, 0.70710678f, 1e-5);
  EXPECT_NEAR(v.y, 0.70710678f, 1e-5);
}

// ---- masks, devices, schemes --------------------------------------------------------------------

TEST_F(InputActionsTest, BindingMaskKeepsOnlyBindingsOfTheWantedGroups) {
  MakeAction(InputActionType::Button);
  Bind("<Keyboard>/a", "Left;Both");
  Bind("<Keyboard>/b", "Right");
  struct Case {
    std::vector<std::string> groups;
    bool a, b;
  };
  // Group names match in any case, so "both" finds the first binding's "Both". Empty names ask for
  // nothing, and a mask made only of them keeps no binding at all, which is not the same as having
  // no mask.
  const Case cases[] = {
      {{"Left"}, true, false},         {{"", "Right"}, false, true}, {{"both", ""}, true, false},
      {{"Left", "Right"}, true, true}, {{"", "", ""}, false, false},
  };
  for (const Case& c : cases) {
    map->SetBindingMask(InputBinding::MaskByGroups(c.groups));
    // The argument is the binding's position in the map, in the order of the Bind calls. Controls
    // are resolved here although the map is never enabled.
    EXPECT_EQ(!map->BoundControls(0).empty(), c.a);
    EXPECT_EQ(!map->BoundControls(1).empty(), c.b);
  }
  // nullopt lifts the mask, so the second binding has its control back.
  map->SetBindingMask(std::nullopt);
  EXPECT_FALSE(map->BoundControls(1).empty());
}

TEST_F(InputActionsTest, DeviceListLimitsWhichDevicesAreHeard) {
  MakeAction(InputActionType::Button);
  Bind("*/{Submit}");
  Bind("<Mouse>/leftButton");
  map->SetDevices(std::vector<InputDevice*>{&input->GetMouse()});
  map->Enable();
  input->InjectKey(engine::Key::Return, true, 1);
  world.Step();
  EXPECT_TRUE(calls.empty());
  input->InjectMouseButton(MouseButton::Left, true, {0, 0}, 2);
  world.Step();
  EXPECT_EQ(Phases(), (std::vector<std::string>{"started", "performed"}));
}

TEST_F(InputActionsTest, ControlSchemeNeedsItsRequiredDevices) {
  InputControlScheme scheme{
      "Touch", "Touch", {{"<Touchscreen>", false, false}, {"<Keyboard>", true, false}}};
  // The mouse and keyboard that exist from the start do not make up for the required touchscreen.
  EXPECT_FALSE(scheme.SupportsDevices(input->Devices()));
  input->AddDevice(DeviceKind::Touchscreen);
  EXPECT_TRUE(scheme.SupportsDevices(input->Devices()));
  // The last flag makes <Mouse> an alternative to the entry before it: a mouse without a pen is
  // enough, a keyboard alone is not.
  InputControlScheme either{"Pointer", "P", {{"<Pen>", false, false}, {"<Mouse>", false, true}}};
  EXPECT_TRUE(either.SupportsDevices({&input->GetMouse()}));
  EXPECT_FALSE(either.SupportsDevices({&input->GetKeyboard()}));
}

TEST_F(InputActionsTest, BindingsResolveAgainWhenADeviceArrives) {
  MakeAction(InputActionType::Value);
  Bind("<Touchscreen>/touch0/press");
  map->Enable();
  EXPECT_TRUE(map->BoundControls(0).empty());  // no touchscreen yet
  // This touch also creates the touchscreen. The enabled map has to bind to the new device before
  // the touch is applied, or the first press would be lost. Finger id 7 still lands on touch0, so
  // the control's number is not the finger's id.
  input->InjectTouch(Kind::Down, 7, {5, 5}, 1, {}, 1.0);
  world.Step();
  EXPECT_EQ(Phases(), (std::vector<std::string>{"started", "performed"}));
  EXPECT_EQ(calls.back().device, "Touchscreen");
}

// ---- the description
// ------------------------------------------------------------------------------

TEST_F(InputActionsTest, DescriptionBuildsMapsActionsBindingsAndSchemes) {
  auto asset = InputActionAsset::FromJson(R"({"name": "T", "maps": [{"name": "m", "actions": [
      {"name": "a", "type": "Button"}], "bindings": [{"path": "<Keyboard>/a", "action": "a", "groups": "K"}]}],
      "controlSchemes": [{"name": "Keys", "bindingGroup": "K", "devices": [{"devicePath": "<Keyboard>"}]}]})");
  ASSERT_NE(asset->FindAction("m/a"), nullptr);
  // The bare name, the name with its map and the id all lead to the same action object.
  EXPECT_EQ(asset->FindAction("a"), asset->FindAction("m/a"));
  EXPECT_EQ(asset->FindAction(asset->FindAction("a")->Id()), asset->FindAction("a"));
  // Schemes are looked up by their name "Keys", not by their binding group "K", and an unknown
  // name gives -1.
  EXPECT_EQ(asset->FindControlSchemeIndex("Keys"), 0);
  EXPECT_EQ(asset->FindControlSchemeIndex("Pads"), -1);
  InputAction* found = nullptr;
  EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("K"), found), 0);
  EXPECT_EQ(found, asset->FindAction("a"));
  // found still points to the action from the search before, so the null checked next shows that a
  // failed search resets it.
  EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("X"), found), -1);
  EXPECT_EQ(found, nullptr);
}

TEST_F(InputActionsTest, BadDescriptionsNameTheKeyAndTheFault) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Apart from the text that is not JSON, each message must lead to the fault by key and index, as
  // in maps[0].bindings[0].path. Only the part given here is compared, so the wording around it
  // may change.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"name": "T"})", "'T': maps: missing"},
      {R"({"name": "T", "maps": [{"actions": []}]})", "maps[0].name: missing"},
      {R"({"name": "T", "maps": [{"name": "m", "actions": [{"name": "a", "type": "Stick"}]}]})",
       "maps[0].actions[0].type: 'Stick' is not Value, Button or PassThrough"},
      {R"({"name": "T", "maps": [{"name": "m", "actions": [{"name": "a", "type": "Value"}],
          "bindings": [{"path": "<Mouse>/position", "action": "b"}]}]})",
       "maps[0].bindings[0].action: no action 'b' in map 'm'"},
      {R"({"name": "T", "maps": [{"name": "m", "actions": [{"name": "a", "type": "Value"}],
          "bindings": [{"name": "up", "path": "<Keyboard>/w", "isPartOfComposite": true}]}]})",
       "maps[0].bindings[0]: a composite part with no composite before it"},
      {R"({"name": "T", "maps": [{"name": "m", "actions": [{"name": "a", "type": "Value"}],
          "bindings": [{"path": "Joystick3D", "action": "a", "isComposite": true}]}]})",
       "maps[0].bindings[0].path: unknown composite 'Joystick3D'"},
      {R"({"name": "T", "maps": [{"name": "m", "actions": [{"name": "a", "type": "Value"}],
          "bindings": [{"path": "position", "action": "a"}]}]})",
       "maps[0].bindings[0].path: 'position' is not a control path"},
      {R"({"name": "T", "maps": [], "controlSchemes": [{"name": "S", "devices": [{}]}]})",
       "controlSchemes[0].devices[0].devicePath: missing"},
  };
  for (const Case& c : cases) {
    try {
      InputActionAsset::FromJson(c.json);
      // Reached only if the description was accepted. ADD_FAILURE does not end the test, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
