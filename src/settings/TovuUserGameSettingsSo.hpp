#pragma once
// The settings asset "TovuUserGameSettings": the user's on/off settings in menu order.
//   {"setups": [{"Id": "tovu.user.share_analytics", "Name": "SHARE ANALYTICS"}]}
// Every Id is a store key: it must be non-empty and appear once.
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "settings/TovuUserGameSetup.hpp"

namespace tovu {

struct TovuUserGameSettingsSo {
  static constexpr const char* AssetName = "TovuUserGameSettings";

  // Records with an event each, which stays where it is: held by pointer.
  std::vector<std::unique_ptr<TovuUserGameSetup>> setups;
  // The setting kept under id, or null.
  TovuUserGameSetup* Find(const std::string& id) const;
};

void from_json(const nlohmann::json& j, TovuUserGameSettingsSo& so);

}  // namespace tovu
