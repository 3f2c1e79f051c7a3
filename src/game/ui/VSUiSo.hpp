#pragma once
// A settings asset whose operations the lobby's buttons call: the overlay windows and the
// social links (the gameplay settings own the link rewards).
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vs {

class ZRGameManagerSO;

class VSUiSo {
 public:
  // The gameplay settings that open the links. In JSON the asset's name ("links":
  // "GameManagerSO"), looked up on first use when not set in code.
  ZRGameManagerSO* links = nullptr;
  std::string linksName = "GameManagerSO";

  void DailyRewards(bool showHide);
  void Social(bool showHide);
  void OpenLinkInsta();
  void OpenLinkTikTok();
  void OpenLinkYouTube();
  void OpenLinkDiscord();

 private:
  // links, found by name on first use; null (and an error line) when there is none.
  ZRGameManagerSO* Links();
};

void from_json(const nlohmann::json& j, VSUiSo& so);

}  // namespace vs
