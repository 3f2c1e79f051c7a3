/*
 * Builds the reward list from the settings JSON in authored order, and throws if the list is
 * missing, is no array or holds a bad entry.
 */
#include "monetisation/TovuDailyRewardsSettingsSo.hpp"

#include <nlohmann/json.hpp>  // IWYU pragma: keep (iwyu takes json_fwd.hpp for enough)
#include <string>

#include "engine/JsonFields.hpp"

namespace tovu {

void from_json(const nlohmann::json& j, TovuDailyRewardsSettingsSo& so) {
  nlohmann::json list;
  engine::json::Required(j, "rewards", list);
  if (!list.is_array())
    throw engine::json::FieldError("rewards",
                                   std::string("expected array, got ") + list.type_name());
  // Replaces any earlier list. If an entry throws, the ones read before it remain.
  so.rewards.clear();
  so.rewards.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    try {
      so.rewards.push_back(TovuDailyRewardSo::FromEntry(list[i]));
    } catch (const engine::json::FieldError& e) {
      // Adds the entry's position, counted from 0, so a fault in the second entry is reported
      // within rewards[1].
      throw e.Within("rewards[" + std::to_string(i) + "]");
    }
  }
}

}  // namespace tovu
