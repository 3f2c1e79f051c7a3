#include "settings/TovuElementUserSetup.hpp"

#include "engine/Log.hpp"
#include "engine/ui/Text.hpp"

namespace tovu {

void TovuElementUserSetup::InitElement(TovuUserGameSetup* setup) {
  if (!setup) return;
  if (nameSetup) nameSetup->text = setup->Name;
  // No listener is bound yet, so showing the state writes nothing.
  if (toggle) toggle->SetStateToggle(setup->State());
  engine::Log::Info(std::string("Кнопка настроек получачила значение ") +
                    (setup->State() ? "True" : "False"));
  currentSetup = setup;
  Bind();
}

void TovuElementUserSetup::Bind() {
  if (!toggle || !currentSetup) return;
  const auto listener =
      TovuEventHandleBool::Listener::Bind<&TovuUserGameSetup::SetState>(currentSetup);
  // A row made hidden and shown later would otherwise be bound twice.
  toggle->handleState.RemoveListener(listener);
  toggle->handleState.AddListener(listener);
}

void TovuElementUserSetup::OnEnable() { Bind(); }

void TovuElementUserSetup::OnDisable() {
  if (toggle) toggle->handleState.RemoveAllListeners();
}

}  // namespace tovu
