#include "engine/input/actions/InputActionMap.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "engine/input/actions/InputActionAsset.hpp"
#include "engine/input/actions/InputCompositeRegistry.hpp"
#include "engine/input/actions/InputControlPath.hpp"
#include "engine/input/actions/InputControlTree.hpp"

namespace engine::input {

namespace {
bool Contains(const std::vector<InputControl*>& list, const InputControl* c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}
}  // namespace

InputActionMap::InputActionMap(std::string name, std::string id)
    : name_(std::move(name)), id_(std::move(id)) {}

InputActionMap::~InputActionMap() {
  // Going away quietly: whoever listened to our actions may be gone already.
  Listen(false);
}

// FindAction looks at ids too, so a name equal to another action's id is refused as well.
InputAction& InputActionMap::AddAction(std::string name, InputActionType type, std::string id) {
  if (FindAction(name))
    throw std::invalid_argument("Input action map '" + name_ + "' already has an action '" + name +
                                "'");
  actions_.push_back(std::make_unique<InputAction>(*this, std::move(name), type, std::move(id)));
  return *actions_.back();
}

// The reference points into a vector and may dangle after the next AddBinding.
InputBinding& InputActionMap::AddBinding(InputBinding b) {
  bindings_.push_back(std::move(b));
  Invalidate();
  return bindings_.back();
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
  for (auto& a : actions_)
    if (InputControlPath::EqualNoCase(a->Name(), nameOrId) ||
        (!a->Id().empty() && a->Id() == nameOrId))
      return a.get();
  return nullptr;
}

void InputActionMap::SetBindingMask(std::optional<InputBinding> mask) {
  bindingMask_ = std::move(mask);
  Invalidate();
}

void InputActionMap::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
  devices_ = std::move(devices);
  Invalidate();
}

void InputActionMap::Enable() {
  for (auto& a : actions_) a->SetEnabledFlag(true);
  Listen(AnyEnabled());
}

void InputActionMap::Disable() {
  for (auto& a : actions_) DisableAction(*a);
}

bool InputActionMap::Enabled() const {
  return !actions_.empty() &&
         std::all_of(actions_.begin(), actions_.end(), [](auto& a) { return a->Enabled(); });
}

bool InputActionMap::AnyEnabled() const {
  return std::any_of(actions_.begin(), actions_.end(), [](auto& a) { return a->Enabled(); });
}

void InputActionMap::EnableAction(InputAction& action) {
  action.SetEnabledFlag(true);
  Listen(true);
}

// The cancel comes first, while the action is still enabled and the map still listens. The map
// then leaves the tree only if no other action is enabled.
void InputActionMap::DisableAction(InputAction& action) {
  if (!action.Enabled()) return;
  if (action.InProgress()) action.CancelInProgress(RestValue(action), Time::RealtimeSinceStartup());
  action.SetEnabledFlag(false);
  Listen(AnyEnabled());
}

void InputActionMap::Listen(bool on) {
  using Handler = Delegate<void(const InputControlChange&)>;
  // tree_ doubles as the listening flag, so repeated calls neither subscribe twice nor unsubscribe
  // without a tree.
  if (on == static_cast<bool>(tree_)) return;
  if (on) {
    tree_ = InputControlTree::Current();
    // tree_ stays empty here, so the next enable tries again. The actions keep their enabled
    // flags.
    if (!tree_) {
      Log::Warning("Input action map '" + name_ +
                   "' enabled with no input system running; it hears nothing");
      return;
    }
    tree_->changed += Handler::Bind<&InputActionMap::OnControlsChanged>(this);
  } else {
    tree_->changed -= Handler::Bind<&InputActionMap::OnControlsChanged>(this);
    tree_.reset();
  }
}

void InputActionMap::Invalidate() { dirty_ = true; }

bool InputActionMap::PassesMasks(const InputBinding& b) const {
  if (asset_ && asset_->BindingMask() && !b.Matches(*asset_->BindingMask())) return false;
  if (bindingMask_ && !b.Matches(*bindingMask_)) return false;
  return true;
}

// The map's list replaces the asset's rather than narrowing it. A list that is set but empty
// allows no device.
bool InputActionMap::DeviceAllowed(const InputDevice& d) const {
  const auto* list =
      devices_ ? &*devices_ : (asset_ && asset_->Devices() ? &*asset_->Devices() : nullptr);
  return !list || std::find(list->begin(), list->end(), &d) != list->end();
}

// Falls back to the current tree when the map is not listening, so BoundControls also works on a
// disabled map. With no tree or an invalid path the result is empty.
std::vector<InputControl*> InputActionMap::ControlsFor(const std::string& path) const {
  std::vector<InputControl*> out;
  auto tree = tree_ ? tree_ : InputControlTree::Current();
  if (!tree) return out;
  InputControlPath parsed(path);
  if (!parsed.Valid()) return out;
  for (InputDevice* d : tree->Devices()) {
    if (!DeviceAllowed(*d) || !parsed.MatchesDevice(*d)) continue;
    for (InputControl* c : tree->Controls(*d))
      if (parsed.Matches(*c)) out.push_back(c);
  }
  return out;
}

InputAction* InputActionMap::ActionOf(const InputBinding& b) const {
  return b.action.empty() ? nullptr : FindAction(b.action);
}

void InputActionMap::Resolve() {
  auto tree = tree_ ? tree_ : InputControlTree::Current();
  treeVersion_ = tree ? tree->Version() : -1;
  dirty_ = false;
  ++generation_;
  resolved_.clear();
  // Resolve can run many times over a map's life, so reported_ keeps each message to one log entry
  // per map.
  auto reportOnce = [this](const std::string& text) {
    if (reported_.insert(text).second) Log::Error(text);
  };
  const int count = static_cast<int>(bindings_.size());
  for (int i = 0; i < count; ++i) {
    const InputBinding& b = bindings_[static_cast<std::size_t>(i)];
    if (b.isPartOfComposite) continue;  // taken with their composite below
    InputAction* action = ActionOf(b);
    if (b.isComposite) {
      Resolved r;
      r.binding = i;
      r.action = action;
      r.composite = InputCompositeRegistry::Create(b.CompositeTypeName());
      if (!r.composite)
        reportOnce("Input action map '" + name_ + "': binding " + std::to_string(i) +
                   " uses the unknown composite '" + b.CompositeTypeName() + "'; ignored");
      auto fields = r.composite ? r.composite->Parts() : decltype(r.composite->Parts()){};
      // Part numbers start at 1, so 0 marks a part that no binding fills.
      for (auto& [partName, field] : fields) *field = 0;
      std::vector<std::string> numbered;  // part names in the order they got their numbers
      int j = i + 1;
      for (; j < count && bindings_[static_cast<std::size_t>(j)].isPartOfComposite; ++j) {
        const InputBinding& part = bindings_[static_cast<std::size_t>(j)];
        if (!r.composite || !PassesMasks(part)) continue;
        auto field = std::find_if(fields.begin(), fields.end(), [&](auto& f) {
          return InputControlPath::EqualNoCase(f.first, part.name);
        });
        if (field == fields.end()) {
          reportOnce("Input action map '" + name_ + "': composite '" + b.name + "' has no part '" +
                     part.name + "'; binding " + std::to_string(j) + " ignored");
          continue;
        }
        auto known = std::find_if(numbered.begin(), numbered.end(), [&](auto& n) {
          return InputControlPath::EqualNoCase(n, part.name);
        });
        // The index is taken before push_back, which may invalidate known. For parts up, down, up:
        // up gets index 0 and number 1, down gets index 1 and number 2, and the second up finds
        // index 0 again and adds its controls to the same list.
        std::size_t index = static_cast<std::size_t>(known - numbered.begin());
        if (known == numbered.end()) {
          numbered.push_back(std::string(field->first));
          r.parts.emplace_back();
          *field->second = static_cast<int>(numbered.size());
        }
        for (InputControl* c : ControlsFor(part.path)) {
          r.parts[index].push_back(c);
          if (!Contains(r.controls, c)) r.controls.push_back(c);
        }
      }
      // Steps over the parts, also when the composite is unknown. With a composite at 2 and parts
      // at 3 to 5, j stops at 6 and i becomes 5, so the loop goes on at 6.
      i = j - 1;
      // A composite whose parts are all masked off is not bound at all.
      if (action && r.composite && !numbered.empty() && !r.controls.empty())
        resolved_.push_back(std::move(r));
      continue;
    }
    if (!action || !PassesMasks(b)) continue;
    Resolved r;
    r.binding = i;
    r.action = action;
    r.controls = ControlsFor(b.path);
    if (!r.controls.empty()) resolved_.push_back(std::move(r));
  }
}

// Without a held tree there is no version to compare, so a map that is not listening resolves on
// every call. A part's index gives an empty list, as its controls are listed under the composite.
std::vector<InputControl*> InputActionMap::BoundControls(int bindingIndex) {
  if (dirty_ || !tree_ || tree_->Version() != treeVersion_) Resolve();
  const Resolved* r = ResolvedFor(bindingIndex);
  return r ? r->controls : std::vector<InputControl*>{};
}

const InputActionMap::Resolved* InputActionMap::ResolvedFor(int binding) const {
  for (auto& r : resolved_)
    if (r.binding == binding) return &r;
  return nullptr;
}

// Gives the value an action is cancelled with. It comes from the binding that last drove the
// action, and is a default InputValue when that binding is no longer resolved.
InputValue InputActionMap::RestValue(const InputAction& action) const {
  const Resolved* r = ResolvedFor(action.LatestSource().binding);
  if (!r) return {};
  if (r->composite) {
    InputBindingCompositeContext context(
        r->parts, action.ActiveControl() ? &action.ActiveControl()->Device() : nullptr, true);
    return InputValue::Of(r->composite->ReadValue(context));
  }
  const InputControl* c = action.LatestSource().control;
  return c ? InputValue::Of(c->RestValue()) : InputValue{};
}

void InputActionMap::OnControlsChanged(const InputControlChange& change) {
  if (!tree_ || !change.device) return;
  if (dirty_ || tree_->Version() != treeVersion_) Resolve();
  if (!DeviceAllowed(*change.device)) return;
  const unsigned generation = generation_;
  for (std::size_t k = 0; k < resolved_.size(); ++k) {
    Resolved& r = resolved_[k];
    if (!r.action || !r.action->Enabled()) continue;
    if (r.composite) {
      InputControl* first = nullptr;
      for (InputControl* c : change.controls)
        if (Contains(r.controls, c)) {
          first = c;
          break;
        }
      if (!first) continue;
      InputBindingCompositeContext context(r.parts, change.device, false);
      InputValue value = InputValue::Of(r.composite->ReadValue(context));
      float magnitude = r.composite->EvaluateMagnitude(context);
      r.action->Process({r.binding, nullptr}, first, value, magnitude, change.time);
      if (generation != generation_ || !tree_) return;  // a callback changed the bindings
      continue;
    }
    for (InputControl* c : change.controls) {
      if (!Contains(resolved_[k].controls, c)) continue;
      resolved_[k].action->Process({resolved_[k].binding, c}, c, InputValue::Of(c->Value()),
                                   c->Magnitude(), change.time);
      if (generation != generation_ || !tree_) return;
    }
  }
}

}  // namespace engine::input
