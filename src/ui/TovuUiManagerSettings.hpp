#pragma once
// The settings asset "TovuUiManagerSettings": the canvas the menu windows live under and the
// window groups, in search order.
//   {"mainCanvas": "[Tovu] UiCanvas",
//    "groups": [{"name": "Lobby", "nameGroup": "Lobby", "windows": []},
//               {"nameGroup": "About", "windows": [{"windowTemplate": "[Tovu] AboutWindow"}]}]}
// A group's "name" (the asset's own name) defaults to its nameGroup.
#include <vector>

#include "engine/Engine.hpp"
#include "ui/TovuUiWindowGroup.hpp"

namespace tovu {

struct TovuUiManagerSettings {
  static constexpr const char* AssetName = "TovuUiManagerSettings";

  engine::TemplateRef mainCanvas;
  std::vector<TovuUiWindowGroup> groups;
};

void from_json(const nlohmann::json& j, TovuUiManagerSettings& settings);

}  // namespace tovu
