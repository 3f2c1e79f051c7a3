#include "engine/input/actions/InputActionAsset.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "engine/JsonText.hpp"
#include "engine/input/actions/InputCompositeRegistry.hpp"
#include "engine/input/actions/InputControlPath.hpp"

namespace engine::input {

namespace {

using Json = nlohmann::json;

// Unique within the run, in the usual GUID shape.
std::string NewId() {
  static unsigned long long next = 1;
  char text[40];
  std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012llx", next++);
  return text;
}

std::string Join(const std::string& key, const char* field) {
  return key.empty() ? field : key + "." + field;
}

// Typed access to the parsed document, where a wrong type throws with its key. The lookups expect
// j to be an object, so callers check that first, with Object for nested values.
class Reader {
 public:
  explicit Reader(std::string asset) : asset_(std::move(asset)) {}

  [[noreturn]] void Fail(const std::string& key, const std::string& what) const {
    throw std::invalid_argument("Input actions '" + asset_ + "': " + key + ": " + what);
  }
  const Json& Object(const Json& j, const std::string& key) const {
    if (!j.is_object()) Fail(key, "expected an object");
    return j;
  }
  // The pointer leads into the parsed document and holds only as long as that does. Null means an
  // optional field is absent; an explicit JSON null fails here as not an array, whereas String and
  // Bool take it as absent.
  const Json* Array(const Json& j, const char* field, const std::string& key, bool required) const {
    auto it = j.find(field);
    if (it == j.end()) {
      if (required) Fail(Join(key, field), "missing");
      return nullptr;
    }
    if (!it->is_array()) Fail(Join(key, field), "expected an array");
    return &*it;
  }
  std::string String(const Json& j, const char* field, const std::string& key,
                     bool required) const {
    auto it = j.find(field);
    if (it == j.end() || it->is_null()) {
      if (required) Fail(Join(key, field), "missing");
      return {};
    }
    if (!it->is_string()) Fail(Join(key, field), "expected a string");
    return it->get<std::string>();
  }
  bool Bool(const Json& j, const char* field, const std::string& key) const {
    auto it = j.find(field);
    if (it == j.end() || it->is_null()) return false;
    if (!it->is_boolean()) Fail(Join(key, field), "expected true or false");
    return it->get<bool>();
  }

 private:
  std::string asset_;
};

std::string Index(const std::string& key, const char* field, std::size_t i) {
  return Join(key, field) + "[" + std::to_string(i) + "]";
}

}  // namespace

InputActionAsset::InputActionAsset(std::string name) : name_(std::move(name)) {}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json) {
  std::string problem;
  std::optional<Json> parsed = engine::json::ParseText(json, problem);
  if (!parsed)
    throw std::invalid_argument("Input actions: the description is not valid JSON (" + problem +
                                ")");
  Json root = std::move(*parsed);
  if (!root.is_object())
    throw std::invalid_argument("Input actions: the description is not a JSON object");
  std::string name =
      root.contains("name") && root["name"].is_string() ? root["name"].get<std::string>() : "";
  Reader r(name);
  auto asset = std::make_unique<InputActionAsset>(name);

  const Json* maps = r.Array(root, "maps", "", true);
  for (std::size_t m = 0; m < maps->size(); ++m) {
    std::string mk = Index("", "maps", m);
    const Json& mj = r.Object((*maps)[m], mk);
    std::string mapName = r.String(mj, "name", mk, true);
    if (asset->FindActionMap(mapName)) r.Fail(mk + ".name", "a second map named '" + mapName + "'");
    std::string mapId = r.String(mj, "id", mk, false);
    InputActionMap& map = asset->AddActionMap(mapName, mapId.empty() ? NewId() : mapId);

    if (const Json* actions = r.Array(mj, "actions", mk, false)) {
      for (std::size_t a = 0; a < actions->size(); ++a) {
        std::string ak = Index(mk, "actions", a);
        const Json& aj = r.Object((*actions)[a], ak);
        std::string actionName = r.String(aj, "name", ak, true);
        if (actionName.empty()) r.Fail(ak + ".name", "empty");
        if (map.FindAction(actionName))
          r.Fail(ak + ".name", "a second action named '" + actionName + "'");
        std::string typeText = r.String(aj, "type", ak, true);
        InputActionType type;
        if (!ParseInputActionType(typeText, type))
          r.Fail(ak + ".type", "'" + typeText + "' is not Value, Button or PassThrough");
        std::string actionId = r.String(aj, "id", ak, false);
        InputAction& action =
            map.AddAction(actionName, type, actionId.empty() ? NewId() : actionId);
        action.expectedControlType = r.String(aj, "expectedControlType", ak, false);
        action.processors = r.String(aj, "processors", ak, false);
        action.interactions = r.String(aj, "interactions", ak, false);
      }
    }

    if (const Json* bindings = r.Array(mj, "bindings", mk, false)) {
      bool inComposite = false;
      for (std::size_t b = 0; b < bindings->size(); ++b) {
        std::string bk = Index(mk, "bindings", b);
        const Json& bj = r.Object((*bindings)[b], bk);
        InputBinding binding;
        binding.name = r.String(bj, "name", bk, false);
        binding.id = r.String(bj, "id", bk, false);
        if (binding.id.empty()) binding.id = NewId();
        binding.path = r.String(bj, "path", bk, true);
        binding.interactions = r.String(bj, "interactions", bk, false);
        binding.processors = r.String(bj, "processors", bk, false);
        binding.groups = r.String(bj, "groups", bk, false);
        binding.action = r.String(bj, "action", bk, false);
        binding.isComposite = r.Bool(bj, "isComposite", bk);
        binding.isPartOfComposite = r.Bool(bj, "isPartOfComposite", bk);
        if (binding.isComposite && binding.isPartOfComposite)
          r.Fail(bk, "a binding cannot be a composite and a part");
        if (binding.isPartOfComposite) {
          if (!inComposite) r.Fail(bk, "a composite part with no composite before it");
          if (binding.name.empty())
            r.Fail(bk + ".name", "a composite part needs the name of its part");
        } else {
          inComposite = binding.isComposite;
          if (!map.FindAction(binding.action))
            r.Fail(bk + ".action", "no action '" + binding.action + "' in map '" + mapName + "'");
          if (binding.isComposite && !InputCompositeRegistry::Has(binding.CompositeTypeName()))
            r.Fail(bk + ".path", "unknown composite '" + binding.CompositeTypeName() + "'");
        }
        if (!binding.isComposite && !binding.path.empty() &&
            !InputControlPath(binding.path).Valid())
          r.Fail(bk + ".path", "'" + binding.path + "' is not a control path");
        map.AddBinding(std::move(binding));
      }
    }
  }

  if (const Json* schemes = r.Array(root, "controlSchemes", "", false)) {
    for (std::size_t s = 0; s < schemes->size(); ++s) {
      std::string sk = Index("", "controlSchemes", s);
      const Json& sj = r.Object((*schemes)[s], sk);
      InputControlScheme scheme;
      scheme.name = r.String(sj, "name", sk, true);
      scheme.bindingGroup = r.String(sj, "bindingGroup", sk, false);
      if (const Json* devices = r.Array(sj, "devices", sk, false)) {
        for (std::size_t d = 0; d < devices->size(); ++d) {
          std::string dk = Index(sk, "devices", d);
          const Json& dj = r.Object((*devices)[d], dk);
          InputControlScheme::DeviceRequirement req;
          req.controlPath = r.String(dj, "devicePath", dk, true);
          req.isOptional = r.Bool(dj, "isOptional", dk);
          req.isOR = r.Bool(dj, "isOR", dk);
          scheme.deviceRequirements.push_back(std::move(req));
        }
      }
      asset->AddControlScheme(std::move(scheme));
    }
  }
  return asset;
}

// Does not look for duplicates; FromJson does that before calling. Maps are held by pointer, so
// the returned reference stays good as more are added. The back pointer lets the map read this
// asset's mask and devices.
InputActionMap& InputActionAsset::AddActionMap(std::string name, std::string id) {
  maps_.push_back(std::make_unique<InputActionMap>(std::move(name), std::move(id)));
  maps_.back()->SetAsset(this);
  return *maps_.back();
}

// The first map in order wins. Names ignore case while ids must match exactly, and an empty id
// never counts as a match.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
  for (auto& m : maps_)
    if (InputControlPath::EqualNoCase(m->Name(), nameOrId) ||
        (!m->Id().empty() && m->Id() == nameOrId))
      return m.get();
  return nullptr;
}

// The text is split at the first slash, so Player/Move/Fast looks in map Player for an action
// Move/Fast, and either half may be an id. With a slash there is no fallback to the other maps.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId) const {
  if (auto slash = nameOrId.find('/'); slash != std::string_view::npos) {
    InputActionMap* map = FindActionMap(nameOrId.substr(0, slash));
    return map ? map->FindAction(nameOrId.substr(slash + 1)) : nullptr;
  }
  for (auto& m : maps_)
    if (InputAction* a = m->FindAction(nameOrId)) return a;
  return nullptr;
}

std::vector<InputAction*> InputActionAsset::Actions() const {
  std::vector<InputAction*> out;
  for (auto& m : maps_)
    for (auto& a : m->Actions()) out.push_back(a.get());
  return out;
}

bool InputActionAsset::Contains(const InputAction& action) const {
  for (auto& m : maps_)
    if (&action.ActionMap() == m.get()) return true;
  return false;
}

// Walks maps, then actions, then each action's bindings, in order. The index counts within the
// action and is not the map-wide index that BoundControls takes.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
  action = nullptr;
  for (auto& m : maps_)
    for (auto& a : m->Actions()) {
      auto bindings = a->Bindings();
      for (std::size_t i = 0; i < bindings.size(); ++i)
        if (bindings[i]->Matches(mask)) {
          action = a.get();
          return static_cast<int>(i);
        }
    }
  return -1;
}

void InputActionAsset::AddControlScheme(InputControlScheme scheme) {
  schemes_.push_back(std::move(scheme));
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
  for (std::size_t i = 0; i < schemes_.size(); ++i)
    if (InputControlPath::EqualNoCase(schemes_[i].name, name)) return static_cast<int>(i);
  return -1;
}

// An empty optional lifts the mask. The maps are only marked here; they resolve at their next
// control change or BoundControls call.
void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
  bindingMask_ = std::move(mask);
  for (auto& m : maps_) m->Invalidate();
}

// Maps with a list of their own ignore this one. For the rest, no list allows every device and an
// empty list allows none.
void InputActionAsset::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
  devices_ = std::move(devices);
  for (auto& m : maps_) m->Invalidate();
}

void InputActionAsset::Enable() {
  for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
  for (auto& m : maps_) m->Disable();
}

// A map without actions reports itself as not enabled, so one such map makes this false. An asset
// with no maps is not enabled either.
bool InputActionAsset::Enabled() const {
  for (auto& m : maps_)
    if (!m->Enabled()) return false;
  return !maps_.empty();
}

}  // namespace engine::input
