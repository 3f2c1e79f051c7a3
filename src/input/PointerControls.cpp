/*
 * Builds an input action asset from an embedded JSON text and ties typed wrappers and callback
 * interfaces to it. Construction loads the asset, finds both maps by name and lets each wrapper
 * bind references to its actions, so a name missing from the text ends construction with an
 * exception. The wrappers do not own what they refer to and depend on the asset staying alive.
 * SetCallbacks then routes the notifications of a wrapper's actions to the methods of one receiver
 * at a time. Control schemes are searched for on demand and their positions remembered in the
 * object.
 */
#include "input/PointerControls.hpp"

#include <stdexcept>
#include <string>

#include "input/PointerInputComposite.hpp"

namespace tovu {

namespace {

using engine::input::CallbackContext;
using engine::input::InputAction;
using engine::input::InputActionMap;
using Handler = engine::Delegate<void(const CallbackContext&)>;

// Mouse and pen share one composite; each of the first five touches has its own, so several
// fingers arrive as separate samples.
constexpr std::string_view kDescription = R"json({
 "name": "PointerControls",
 "maps": [
  {"name": "pointer", "actions": [
    {"name": "point", "type": "Value", "expectedControlType": "", "processors": "", "interactions": ""}
   ], "bindings": [
    {"name": "MouseAndPen", "path": "PointerInput", "groups": "", "action": "point", "isComposite": true},
      {"name": "contact", "path": "<Mouse>/leftButton", "groups": "Mouse", "action": "point", "isPartOfComposite": true},
      {"name": "contact", "path": "<Pen>/tip", "groups": "Pen", "action": "point", "isPartOfComposite": true},
      {"name": "position", "path": "<Mouse>/position", "groups": "Mouse", "action": "point", "isPartOfComposite": true},
      {"name": "position", "path": "<Pen>/position", "groups": "Pen", "action": "point", "isPartOfComposite": true},
      {"name": "tilt", "path": "<Pen>/tilt", "groups": "Pen", "action": "point", "isPartOfComposite": true},
      {"name": "pressure", "path": "<Pen>/pressure", "groups": "Pen", "action": "point", "isPartOfComposite": true},
      {"name": "twist", "path": "<Pen>/twist", "groups": "Pen", "action": "point", "isPartOfComposite": true},
    {"name": "Touch0", "path": "PointerInput", "groups": "", "action": "point", "isComposite": true},
      {"name": "contact", "path": "<Touchscreen>/touch0/press", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "position", "path": "<Touchscreen>/touch0/position", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "radius", "path": "<Touchscreen>/touch0/radius", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "pressure", "path": "<Touchscreen>/touch0/pressure", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "inputId", "path": "<Touchscreen>/touch0/touchId", "groups": "Touch", "action": "point", "isPartOfComposite": true},
    {"name": "Touch1", "path": "PointerInput", "groups": "", "action": "point", "isComposite": true},
      {"name": "contact", "path": "<Touchscreen>/touch1/press", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "position", "path": "<Touchscreen>/touch1/position", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "radius", "path": "<Touchscreen>/touch1/radius", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "pressure", "path": "<Touchscreen>/touch1/pressure", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "inputId", "path": "<Touchscreen>/touch1/touchId", "groups": "Touch", "action": "point", "isPartOfComposite": true},
    {"name": "Touch2", "path": "PointerInput", "groups": "", "action": "point", "isComposite": true},
      {"name": "contact", "path": "<Touchscreen>/touch2/press", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "position", "path": "<Touchscreen>/touch2/position", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "radius", "path": "<Touchscreen>/touch2/radius", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "pressure", "path": "<Touchscreen>/touch2/pressure", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "inputId", "path": "<Touchscreen>/touch2/touchId", "groups": "Touch", "action": "point", "isPartOfComposite": true},
    {"name": "Touch3", "path": "PointerInput", "groups": "", "action": "point", "isComposite": true},
      {"name": "contact", "path": "<Touchscreen>/touch3/press", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "position", "path": "<Touchscreen>/touch3/position", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "radius", "path": "<Touchscreen>/touch3/radius", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "pressure", "path": "<Touchscreen>/touch3/pressure", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "inputId", "path": "<Touchscreen>/touch3/touchId", "groups": "Touch", "action": "point", "isPartOfComposite": true},
    {"name": "Touch4", "path": "PointerInput", "groups": "", "action": "point", "isComposite": true},
      {"name": "contact", "path": "<Touchscreen>/touch4/press", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "position", "path": "<Touchscreen>/touch4/position", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "radius", "path": "<Touchscreen>/touch4/radius", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "pressure", "path": "<Touchscreen>/touch4/pressure", "groups": "Touch", "action": "point", "isPartOfComposite": true},
      {"name": "inputId", "path": "<Touchscreen>/touch4/touchId", "groups": "Touch", "action": "point", "isPartOfComposite": true}
  ]},
  {"name": "UI", "actions": [
    {"name": "Navigate", "type": "PassThrough", "expectedControlType": "Vector2"},
    {"name": "Submit", "type": "Button", "expectedControlType": "Button"},
    {"name": "Cancel", "type": "Button", "expectedControlType": "Button"},
    {"name": "Point", "type": "PassThrough", "expectedControlType": "Vector2"},
    {"name": "Click", "type": "PassThrough", "expectedControlType": "Button"},
    {"name": "ScrollWheel", "type": "PassThrough", "expectedControlType": "Vector2"},
    {"name": "MiddleClick", "type": "PassThrough", "expectedControlType": "Button"},
    {"name": "RightClick", "type": "PassThrough", "expectedControlType": "Button"},
    {"name": "TrackedDevicePosition", "type": "PassThrough", "expectedControlType": "Vector3"},
    {"name": "TrackedDeviceOrientation", "type": "PassThrough", "expectedControlType": "Quaternion"}
   ], "bindings": [
    {"name": "Gamepad", "path": "2DVector", "groups": "", "action": "Navigate", "isComposite": true},
      {"name": "up", "path": "<Gamepad>/leftStick/up", "groups": "Gamepad", "action": "Navigate", "isPartOfComposite": true},
      {"name": "up", "path": "<Gamepad>/rightStick/up", "groups": "Gamepad", "action": "Navigate", "isPartOfComposite": true},
      {"name": "down", "path": "<Gamepad>/leftStick/down", "groups": "Gamepad", "action": "Navigate", "isPartOfComposite": true},
      {"name": "down", "path": "<Gamepad>/rightStick/down", "groups": "Gamepad", "action": "Navigate", "isPartOfComposite": true},
      {"name": "left", "path": "<Gamepad>/leftStick/left", "groups": "Gamepad", "action": "Navigate", "isPartOfComposite": true},
      {"name": "left", "path": "<Gamepad>/rightStick/left", "groups": "Gamepad", "action": "Navigate", "isPartOfComposite": true},
      {"name": "right", "path": "<Gamepad>/leftStick/right", "groups": "Gamepad", "action": "Navigate", "isPartOfComposite": true},
      {"name": "right", "path": "<Gamepad>/rightStick/right", "groups": "Gamepad", "action": "Navigate", "isPartOfComposite": true},
    {"name": "", "path": "<Gamepad>/dpad", "groups": "Gamepad", "action": "Navigate"},
    {"name": "Joystick", "path": "2DVector", "groups": "", "action": "Navigate", "isComposite": true},
      {"name": "up", "path": "<Joystick>/stick/up", "groups": "Joystick", "action": "Navigate", "isPartOfComposite": true},
      {"name": "down", "path": "<Joystick>/stick/down", "groups": "Joystick", "action": "Navigate", "isPartOfComposite": true},
      {"name": "left", "path": "<Joystick>/stick/left", "groups": "Joystick", "action": "Navigate", "isPartOfComposite": true},
      {"name": "right", "path": "<Joystick>/stick/right", "groups": "Joystick", "action": "Navigate", "isPartOfComposite": true},
    {"name": "Keyboard", "path": "2DVector", "groups": "", "action": "Navigate", "isComposite": true},
      {"name": "up", "path": "<Keyboard>/w", "groups": "Keyboard&Mouse", "action": "Navigate", "isPartOfComposite": true},
      {"name": "up", "path": "<Keyboard>/upArrow", "groups": "Keyboard&Mouse", "action": "Navigate", "isPartOfComposite": true},
      {"name": "down", "path": "<Keyboard>/s", "groups": "Keyboard&Mouse", "action": "Navigate", "isPartOfComposite": true},
      {"name": "down", "path": "<Keyboard>/downArrow", "groups": "Keyboard&Mouse", "action": "Navigate", "isPartOfComposite": true},
      {"name": "left", "path": "<Keyboard>/a", "groups": "Keyboard&Mouse", "action": "Navigate", "isPartOfComposite": true},
      {"name": "left", "path": "<Keyboard>/leftArrow", "groups": "Keyboard&Mouse", "action": "Navigate", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/d", "groups": "Keyboard&Mouse", "action": "Navigate", "isPartOfComposite": true},
      {"name": "right", "path": "<Keyboard>/rightArrow", "groups": "Keyboard&Mouse", "action": "Navigate", "isPartOfComposite": true},
    {"name": "", "path": "*/{Submit}", "groups": "", "action": "Submit"},
    {"name": "", "path": "*/{Cancel}", "groups": "", "action": "Cancel"},
    {"name": "", "path": "<Mouse>/position", "groups": "Keyboard&Mouse", "action": "Point"},
    {"name": "", "path": "<Pen>/position", "groups": "Keyboard&Mouse", "action": "Point"},
    {"name": "", "path": "<Touchscreen>/touch*/position", "groups": "Touch", "action": "Point"},
    {"name": "", "path": "<Mouse>/leftButton", "groups": "Keyboard&Mouse", "action": "Click"},
    {"name": "", "path": "<Pen>/tip", "groups": "Keyboard&Mouse", "action": "Click"},
    {"name": "", "path": "<Touchscreen>/touch*/press", "groups": "Touch", "action": "Click"},
    {"name": "", "path": "<XRController>/trigger", "groups": "XR", "action": "Click"},
    {"name": "", "path": "<Mouse>/scroll", "groups": "Keyboard&Mouse", "action": "ScrollWheel"},
    {"name": "", "path": "<Mouse>/middleButton", "groups": "Keyboard&Mouse", "action": "MiddleClick"},
    {"name": "", "path": "<Mouse>/rightButton", "groups": "Keyboard&Mouse", "action": "RightClick"},
    {"name": "", "path": "<XRController>/devicePosition", "groups": "XR", "action": "TrackedDevicePosition"},
    {"name": "", "path": "<XRController>/deviceRotation", "groups": "XR", "action": "TrackedDeviceOrientation"}
  ]}
 ],
 "controlSchemes": [
  {"name": "Mouse", "bindingGroup": "Mouse", "devices": [{"devicePath": "<Mouse>", "isOptional": false, "isOR": false}]},
  {"name": "Pen", "bindingGroup": "Pen", "devices": [{"devicePath": "<Pen>", "isOptional": false, "isOR": false}]},
  {"name": "Touch", "bindingGroup": "Touch", "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]}
 ]
})json";

// Turns a null lookup into a std::logic_error, because the wrappers are built from a reference and
// have no way to stand for a missing map. The names passed in are literals in the constructor, so
// a miss means that the embedded text and the code no longer agree. The caller gets a reference
// only, not ownership.
InputActionMap& RequireMap(engine::input::InputActionAsset& asset, const char* name) {
  InputActionMap* map = asset.FindActionMap(name);
  if (!map)
    throw std::logic_error(std::string("PointerControls: the description has no map '") + name +
                           "'");
  return *map;
}

// The same check for a single action. The message gives the map as well as the action, which
// matters here because one map has "point" and the other "Point".
InputAction& Require(InputActionMap& map, const char* name) {
  InputAction* action = map.FindAction(name);
  if (!action)
    throw std::logic_error("PointerControls: map '" + map.Name() + "' has no action '" + name +
                           "'");
  return *action;
}

// Adds or removes one receiver method on all three notifications of an action. Interface is
// deduced from both the instance and the method pointer, so the two must name the same interface
// type or the call does not compile. The instance must not be null; the SetCallbacks methods test
// for that before they get here. One method serves all three notifications, so a receiver that
// treats them differently has to tell them apart from the context.
template <class Interface>
void Subscribe(InputAction& action, Interface* instance,
               void (Interface::*method)(const CallbackContext&), bool on) {
  // The handler is built afresh on each call and not stored. Removal therefore relies on a handler
  // made from the same instance and method matching the one added earlier, so both calls must be
  // given exactly the same pair.
  Handler h = Handler::Member(instance, method);
  // The list holds addresses so that the loop changes the action's own events; a list of the
  // events themselves would hold copies, and the subscriptions would be lost with them.
  for (auto* event : {&action.started, &action.performed, &action.canceled}) {
    if (on)
      *event += h;
    else
      *event -= h;
  }
}

}  // namespace

// The view refers to a constant with static storage, so it stays valid for the whole run and can
// be read without creating a PointerControls.
std::string_view PointerControls::Description() { return kDescription; }

// Static because it runs in the constructor's initialiser list, before the wrappers exist. The
// text is parsed again for each PointerControls, and Register is called each time too, so it has
// to tolerate being repeated.
std::shared_ptr<engine::input::InputActionAsset> PointerControls::Load() {
  // The composite must be known before the description that uses it is read.
  PointerInputComposite::Register();
  // Shared ownership lets SharedAsset hand the actions to another user, which can then keep the
  // asset alive after this object is gone.
  return std::shared_ptr<engine::input::InputActionAsset>(
      engine::input::InputActionAsset::FromJson(kDescription));
}

// The order rests on the header: members are initialised as declared there, and asset_ stands
// before pointer and UI. Moving it below them would make RequireMap dereference an empty pointer.
// If a map or action is missing, the exception leaves from here and asset_, already built, is
// released.
PointerControls::PointerControls()
    : asset_(Load()), pointer(RequireMap(*asset_, "pointer")), UI(RequireMap(*asset_, "UI")) {}

// Searches the whole asset, not one map. For the actions known at compile time the references in
// pointer and UI are the more direct way and cannot be null. With the default flag the caller must
// test the result before using it.
InputAction* PointerControls::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  InputAction* action = asset_->FindAction(nameOrId);
  // The view is copied into a std::string because the message is joined with +, which needs a
  // string operand. std::invalid_argument derives from std::logic_error, so a handler for the
  // latter also catches this.
  if (!action && throwIfNotFound)
    throw std::invalid_argument("PointerControls: no action '" + std::string(nameOrId) + "'");
  return action;
}

// Shared by the three scheme getters. cache is the index member that belongs to name, and the two
// must be paired correctly: once an index is filled in, name is no longer consulted except for the
// error text. The function is not const because it writes that member.
const engine::input::InputControlScheme& PointerControls::Scheme(int& cache,
                                                                 std::string_view name) {
  // -1 stands for "not searched yet". If the asset keeps the order of the text (Mouse, Pen,
  // Touch), the first PenScheme call changes its index from -1 to 1, and later calls skip the
  // search. Should a search itself yield -1, nothing is remembered and the next call searches
  // again.
  if (cache == -1) cache = asset_->FindControlSchemeIndex(name);
  // This test must come before the cast below, which would turn a negative index into a huge
  // unsigned one.
  if (cache < 0)
    throw std::out_of_range("PointerControls: no control scheme '" + std::string(name) + "'");
  // at() checks the upper bound, so a remembered index that no longer fits the list also ends in
  // std::out_of_range. The result refers to an element of the asset's list and is not a copy.
  return asset_->ControlSchemes().at(static_cast<std::size_t>(cache));
}

// The name has to match a "controlSchemes" entry of the embedded text; the same holds for the two
// getters below.
const engine::input::InputControlScheme& PointerControls::MouseScheme() {
  return Scheme(m_MouseSchemeIndex, "Mouse");
}
const engine::input::InputControlScheme& PointerControls::PenScheme() {
  return Scheme(m_PenSchemeIndex, "Pen");
}
const engine::input::InputControlScheme& PointerControls::TouchScheme() {
  return Scheme(m_TouchSchemeIndex, "Touch");
}

// ---- map wrappers ----------------------------------------------------------------------------

PointerControls::PointerActions::PointerActions(InputActionMap& map)
    : point(Require(map, "point")), map_(&map) {}

// The instance is kept as a plain pointer and is not owned. Before a receiver is destroyed, call
// this with null or another instance, or the action keeps a handler bound to a dead object.
void PointerControls::PointerActions::SetCallbacks(IPointerActions* instance) {
  // The old receiver has to be removed while callbacks_ still points at it, as its handler is
  // rebuilt from that pointer. This also makes it harmless to pass the same instance twice: it is
  // removed and added again, and so is notified once.
  if (callbacks_) Subscribe(point, callbacks_, &IPointerActions::OnPoint, false);
  callbacks_ = instance;
  if (callbacks_) Subscribe(point, callbacks_, &IPointerActions::OnPoint, true);
}

// The actions are reference members, so they must be bound here and cannot be redirected later. A
// missing name throws partway through, with nothing to undo because only references have been
// taken. The strings must equal the action names in the "UI" map of the embedded text.
PointerControls::UIActions::UIActions(InputActionMap& map)
    : Navigate(Require(map, "Navigate")),
      Submit(Require(map, "Submit")),
      Cancel(Require(map, "Cancel")),
      Point(Require(map, "Point")),
      Click(Require(map, "Click")),
      ScrollWheel(Require(map, "ScrollWheel")),
      MiddleClick(Require(map, "MiddleClick")),
      RightClick(Require(map, "RightClick")),
      TrackedDevicePosition(Require(map, "TrackedDevicePosition")),
      TrackedDeviceOrientation(Require(map, "TrackedDeviceOrientation")),
      map_(&map) {}

// One list serves both adding and removing, so the two cannot drift apart. It covers ten actions
// with three notifications each, thirty subscriptions in all. A new UI action needs an entry in
// the embedded text, a reference member with its Require, an interface method and a line here.
void PointerControls::UIActions::Subscribe(IUIActions* instance, bool on) {
  using I = IUIActions;
  // The tovu:: prefix is required: inside this class the plain name finds the two-argument member
  // and hides the template of the same name.
  tovu::Subscribe(Navigate, instance, &I::OnNavigate, on);
  tovu::Subscribe(Submit, instance, &I::OnSubmit, on);
  tovu::Subscribe(Cancel, instance, &I::OnCancel, on);
  tovu::Subscribe(Point, instance, &I::OnPoint, on);
  tovu::Subscribe(Click, instance, &I::OnClick, on);
  tovu::Subscribe(ScrollWheel, instance, &I::OnScrollWheel, on);
  tovu::Subscribe(MiddleClick, instance, &I::OnMiddleClick, on);
  tovu::Subscribe(RightClick, instance, &I::OnRightClick, on);
  tovu::Subscribe(TrackedDevicePosition, instance, &I::OnTrackedDevicePosition, on);
  tovu::Subscribe(TrackedDeviceOrientation, instance, &I::OnTrackedDeviceOrientation, on);
}

// Works like the pointer version, with the same duty to detach a receiver before it is destroyed,
// but goes through the member Subscribe to cover the whole map. The two wrappers keep separate
// receivers, so changing one leaves the other alone.
void PointerControls::UIActions::SetCallbacks(IUIActions* instance) {
  if (callbacks_) Subscribe(callbacks_, false);
  callbacks_ = instance;
  // With null the wrapper is left without a receiver, while the map stays enabled or disabled as
  // it was.
  if (callbacks_) Subscribe(callbacks_, true);
}

}  // namespace tovu
