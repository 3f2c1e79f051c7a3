/*
 * Builds the list of user settings from JSON and finds one by its Id. Reading stops with a
 * FieldError naming the entry at the first malformed, empty or repeated Id.
 */
#include "settings/TovuUserGameSettingsSo.hpp"

#include <set>
#include <string>

#include "engine/JsonFields.hpp"

namespace tovu {

TovuUserGameSetup* TovuUserGameSettingsSo::Find(const std::string& id) const {
  for (const auto& setup : setups)
    if (setup->Id == id) return setup.get();
  return nullptr;
}

void from_json(const nlohmann::json& j, TovuUserGameSettingsSo& so) {
  // Destroys the old records, so pointers from Find or held by menu rows must not be used after a
  // reload.
  so.setups.clear();
  auto it = j.find("setups");
  if (it == j.end()) return;
  if (!it->is_array())
    throw engine::json::FieldError("setups", std::string("expected array, got ") + it->type_name());
  std::set<std::string> ids;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const std::string at = "setups[" + std::to_string(i) + "]";
    const auto& entry = (*it)[i];
    if (!entry.is_object())
      throw engine::json::FieldError(at, std::string("expected object, got ") + entry.type_name());
    auto setup = std::make_unique<TovuUserGameSetup>();
    try {
      engine::json::Required(entry, "Id", setup->Id);
      engine::json::Required(entry, "Name", setup->Name);
    } catch (const engine::json::FieldError& e) {
      throw e.Within(at);
    }
    if (setup->Id.empty()) throw engine::json::FieldError(at + ".Id", "must not be empty");
    // insert reports false in second when the Id is already there. Two settings with one Id would
    // share a saved value.
    if (!ids.insert(setup->Id).second)
      throw engine::json::FieldError(at + ".Id", "\"" + setup->Id + "\" is used twice");
    // Added only after its checks; if a later entry throws, the earlier ones remain in the list.
    so.setups.push_back(std::move(setup));
  }
}

}  // namespace tovu
