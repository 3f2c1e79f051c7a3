/*
 * Keeps one shared reference to the current UI event system: enabling a component fills it only
 * when it is empty.
 */
#include "engine/input/actions/UiEventSystem.hpp"

#include "engine/Engine.hpp"

namespace engine::input {

namespace {
Ref<UiEventSystem>& CurrentRef() {
  static Ref<UiEventSystem> current;
  Engine::AddResetHook([] { CurrentRef() = nullptr; });
  return current;
}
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
