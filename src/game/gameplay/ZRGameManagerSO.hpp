#pragma once
// The gameplay manager's settings asset ("GameManagerSO"): the tank input mapping, the tank
// pick ray, the tank and tower templates and the live towers. It also carries what the menu
// buttons call: start, lobby, pause, resume and the social links.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "settings/TovuGameSettingsSo.hpp"

namespace vs {

class VSPlayerTankInputSystem;
class Tower;

class ZRGameManagerSO {
 public:
  static constexpr std::string_view AssetName = "GameManagerSO";
  // Where a social link goes while no address is configured for it.
  static constexpr std::string_view DefaultSiteLink = "https://vardo-siege.example.com/";
  // Coins each social link pays, once per installation.
  static constexpr int LinkReward = 20;

  engine::Ref<VSPlayerTankInputSystem> tanksInputSystem;  // made at run time when empty
  float tanksRaycastDistance = 20;
  engine::LayerMask tanksLayerMask = engine::LayerMask::Everything();
  std::array<engine::TemplateRef, kLaneCount> tankTemplates;   // tank of lane 0, 1, 2
  std::array<engine::TemplateRef, kLaneCount> towerTemplates;  // coloured tower 0, 1, 2
  std::array<engine::Ref<Tower>, kLaneCount> spawnTowers;      // live towers, index = tower number
  engine::TemplateRef inputSystemTemplate;

  // The four social addresses when no framework settings are running (empty: the site link).
  std::string linkInstagram;
  std::string linkTikTok;
  std::string linkYouTube;
  std::string linkDiscord;

  // Menu buttons.
  void ButtonStartGame();
  void ButtonGoToLobby();
  void PauseGame();
  void PauseUnPause();
  void OpenLinkInstagram();
  void OpenLinTikTok();
  void OpenLinkYouTube();
  void OpenLinDiscord();

  // The address a link opens: the configured one, else the site link.
  static std::string LinkOrSite(const std::string& configured);
  // The framework settings' link of that kind when they run, else LinkOrSite(own).
  static std::string LinkFor(tovu::TovuGameSettingsSo::UrlType type, const std::string& own);

 private:
  void OpenLink(const std::string& url, std::string_view storeKey);
};

void from_json(const nlohmann::json& j, ZRGameManagerSO& so);

}  // namespace vs
