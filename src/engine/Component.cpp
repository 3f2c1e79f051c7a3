/*
 * Implements the parts of a component that outlast a single frame call: its place in the per-type
 * registry, its enabled state and the routines it hosts. Join gives a component a type id and a
 * slot in that type's list, and the destructor stops its routines and gives the slot back.
 * Enabling and disabling are passed on to the owning object, which does the actual activation.
 */
#include "engine/Component.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"

namespace engine {

Component::~Component() {
  for (auto& r : routines_) r->Stop();
  // Leave relies on the stored typeId_, since typeid in this destructor would name Component and
  // not the concrete class.
  ComponentTypes::Leave(*this);
}

namespace {
std::unordered_map<std::type_index, int>& ComponentTypeIds() {
  static std::unordered_map<std::type_index, int> ids;
  return ids;
}
std::vector<std::vector<Component*>>& LiveComponentLists() {
  static std::vector<std::vector<Component*>> lists;
  return lists;
}
}  // namespace

int ComponentTypes::IdOf(const std::type_info& type) {
  auto& ids = ComponentTypeIds();
  // The size is read before the insertion, so ids run 0, 1, 2 in order of first sight; a known
  // type keeps its id and the new value is dropped.
  auto [it, added] = ids.try_emplace(std::type_index(type), static_cast<int>(ids.size()));
  (void)added;
  return it->second;
}

void ComponentTypes::Join(Component& c) {
  if (c.registryIndex_ >= 0) return;
  if (c.typeId_ < 0) c.typeId_ = IdOf(typeid(c));
  auto& lists = LiveComponentLists();
  const auto k = static_cast<std::size_t>(c.typeId_);
  // Ids may be assigned without any instance joining, so the table can need several new rows at
  // once.
  if (k >= lists.size()) lists.resize(k + 1);
  c.registryIndex_ = static_cast<int>(lists[k].size());
  lists[k].push_back(&c);
}

void ComponentTypes::Leave(Component& c) {
  if (c.registryIndex_ < 0) return;
  auto& list = LiveComponentLists()[static_cast<std::size_t>(c.typeId_)];
  const auto i = static_cast<std::size_t>(c.registryIndex_);
  // Removal in constant time: taking A out of [A, B, C] moves C into slot 0 and leaves [C, B].
  // When the component is itself last, it is copied onto itself and popped, which is why its index
  // is reset only at the end.
  list[i] = list.back();
  list[i]->registryIndex_ = static_cast<int>(i);
  list.pop_back();
  c.registryIndex_ = -1;
}

const std::vector<std::vector<Component*>>& ComponentTypes::Live() { return LiveComponentLists(); }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::Name() const { return owner_->Name(); }

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : mangled;
  // The demangled name is allocated with malloc and belongs to the caller; free accepts null when
  // demangling failed.
  std::free(d);
  return out;
}

std::string Who(const Component& c) { return c.TypeName() + " on '" + c.Name() + "'"; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an active owner, or before Awake, only the flag changes.
  if (!owner_ || !owner_->ActiveInHierarchy() || !awoken_) return;
  if (on) {
    owner_->ActivateComponent(*this);
  } else {
    owner_->DeactivateComponent(*this, false);  // a disabled component's routines keep running
  }
}

bool Component::IsActiveAndEnabled() const { return live_; }

void Component::Update() { noUpdate_ = true; }
void Component::LateUpdate() { noLate_ = true; }
void Component::FixedUpdate() { noFixed_ = true; }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!owner_ || !owner_->ActiveInHierarchy() || destroyed_) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               (owner_ ? owner_->Name() : "") + "' is inactive!");
    return {};
  }
  // Finished routines are swept out here, so the list does not grow with every start.
  std::erase_if(routines_, [](const std::shared_ptr<RoutineCore>& r) { return r->Finished(); });
  auto core = RoutineCore::Make();
  auto h = routine.Release();
  if (!h) return {};
  h.promise().core = core;
  core->root = h;
  core->host = this;
  // Listed before it runs, so a StopAllRoutines call made during Run already finds it.
  routines_.push_back(core);
  core->Run();
  return RoutineHandle(core);
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (!handle) return;
  auto it = std::find(routines_.begin(), routines_.end(), handle.Core());
  // A handle whose routine is not hosted here is ignored.
  if (it == routines_.end()) return;
  (*it)->Stop();
  routines_.erase(it);
}

void Component::StopAllRoutines() {
  // The list is moved out first, so changes to routines_ while the routines stop cannot disturb
  // this loop.
  auto all = std::move(routines_);
  routines_.clear();
  for (auto& r : all) r->Stop();
}

}  // namespace engine
