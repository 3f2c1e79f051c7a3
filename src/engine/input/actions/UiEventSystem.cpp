#include "engine/input/actions/UiEventSystem.hpp"

#include "engine/RunState.hpp"

namespace engine::input {

namespace {
// The run's current event system (engine/RunState.hpp).
struct CurrentUiEventSystem {
  Ref<UiEventSystem> ref;
};
Ref<UiEventSystem>& CurrentRef() { return RunSlot<CurrentUiEventSystem>().ref; }
}  // namespace

UiEventSystem* UiEventSystem::Current() { return CurrentRef().Get(); }

void UiEventSystem::SetCurrent(UiEventSystem* eventSystem) { CurrentRef() = eventSystem; }

void UiEventSystem::OnEnable() {
  if (!CurrentRef()) CurrentRef() = this;
}

void UiEventSystem::OnDisable() {
  // Only the current one gives up the claim; no other enabled component is promoted.
  if (CurrentRef() == this) CurrentRef() = nullptr;
}

}  // namespace engine::input
