#include "settings/TovuUserGameSetup.hpp"

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"

namespace tovu {

void TovuUserGameSetup::SetState(bool states) {
  state = states;
  // The store names the key and the reason itself when the value is not kept.
  if (engine::KeyValueStore* store = engine::Engine::CurrentStore()) store->SaveBool(Id, states);
  engine::Log::Info(Name + " set state " + (states ? "True" : "False"));
  StateChange.Invoke(states);
}

void TovuUserGameSetup::InitSetup() {
  engine::KeyValueStore* store = engine::Engine::CurrentStore();
  SetState(store ? store->LoadBool(Id, true) : true);
}

}  // namespace tovu
