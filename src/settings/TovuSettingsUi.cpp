/*
 * Fills the settings menu by making a row from the template for each setting, in the asset's
 * order, and handing the row its setting.
 */
#include "settings/TovuSettingsUi.hpp"

#include "engine/SceneObject.hpp"
#include "settings/TovuElementUserSetup.hpp"
#include "settings/TovuUsesGameSettings.hpp"

namespace tovu {

void TovuSettingsUi::LoadListSetup() {
  TovuUsesGameSettings* settings = TovuUsesGameSettings::ExistingInstance();
  // The asset must be loaded by now: otherwise the menu stays empty, as Start asks only once.
  if (!settings || !settings->gameSettingsSo) return;
  for (const auto& setup : settings->gameSettingsSo->setups) CreateElement(setup.get());
}

void TovuSettingsUi::CreateElement(TovuUserGameSetup* setup) {
  engine::Transform* parent = contentMenuSetup ? &contentMenuSetup->GetTransform() : nullptr;
  engine::SceneObject* row = engine::Engine::Get().Instantiate(setupElementTemplate, parent);
  if (!row) return;
  if (auto* element = row->GetComponent<TovuElementUserSetup>()) element->InitElement(setup);
}

}  // namespace tovu
