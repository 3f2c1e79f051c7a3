/*
 * Reads a day's buff from JSON and grants it. from_json refuses a name whose asset is missing or
 * does not load, so a reward it has read holds a buff; GetReward still checks, as the pointer
 * starts out null.
 */
#include "game/dailyrewards/VSDailyRewardSoBuff.hpp"

#include <nlohmann/json.hpp>  // IWYU pragma: keep (iwyu takes json_fwd.hpp for enough)
#include <string>

#include "engine/JsonFields.hpp"
#include "engine/Resources.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "monetisation/TovuDailyRewards.hpp"

namespace vs {

void VSDailyRewardSoBuff::GetReward() {
  if (Received()) return;
  if (!buff || !VSMyBuff::Instance) {
    tovu::TovuDailyRewards::LogError("No buff manager to grant the buff of day " +
                                     std::to_string(day) + " through; the day stays open");
    return;
  }
  VSMyBuff::Instance->AddPassBuff(*buff);
  // Comes last, so the base class is reached only once the buff has been handed over.
  TovuDailyRewardSo::GetReward();
}

void from_json(const nlohmann::json& j, VSDailyRewardSoBuff& so) {
  std::string name;
  engine::json::Required(j, "buff", name, engine::json::NonEmpty{});
  // Tested apart from loading, so the error tells a wrong name from an asset that fails to load.
  if (!engine::Resources::Exists(name))
    throw engine::json::FieldError("buff", "no buff asset \"" + name + "\" exists");
  so.buff = VSBuff::Load(name);
  if (!so.buff)
    throw engine::json::FieldError("buff", "the buff asset \"" + name + "\" does not load");
}

}  // namespace vs
