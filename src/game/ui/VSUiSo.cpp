/*
 * Turns lobby button presses into calls on live objects. The window calls first tell the UI
 * controller to show or hide its overlay, then set the manager's status; the link calls reach the
 * gameplay settings through Links(). A target that does not exist is skipped, and only missing
 * settings leave an error line.
 */
#include "game/ui/VSUiSo.hpp"

#include <nlohmann/json.hpp>

#include "core/TovuLog.hpp"
#include "engine/JsonFields.hpp"
#include "engine/Resources.hpp"
#include "game/gameplay/ZRGameManagerSO.hpp"
#include "game/ui/VSUiController.hpp"
#include "game/ui/VSUiManager.hpp"

namespace vs {

namespace {

void SetUiStatus(GameplayStatus status) {
  if (auto* ui = VSUiManager::Instance()) ui->SetGameState(status);
}

}  // namespace

void VSUiSo::DailyRewards(bool showHide) {
  if (auto* controller = VSUiController::Instance()) controller->DailyRewards(showHide);
  SetUiStatus(showHide ? GameplayStatus::Reward : GameplayStatus::MainMenu);
}

void VSUiSo::Social(bool showHide) {
  if (auto* controller = VSUiController::Instance()) controller->SocialWindow(showHide);
  // Shares the Reward status with DailyRewards, so both windows get the same set of panels.
  SetUiStatus(showHide ? GameplayStatus::Reward : GameplayStatus::MainMenu);
}

void VSUiSo::OpenLinkInsta() {
  if (auto* so = Links()) so->OpenLinkInstagram();
}
void VSUiSo::OpenLinkTikTok() {
  if (auto* so = Links()) so->OpenLinTikTok();
}
void VSUiSo::OpenLinkYouTube() {
  if (auto* so = Links()) so->OpenLinkYouTube();
}
void VSUiSo::OpenLinkDiscord() {
  if (auto* so = Links()) so->OpenLinDiscord();
}

ZRGameManagerSO* VSUiSo::Links() {
  // A failed load leaves links null, so the next press tries again.
  if (!links && !linksName.empty()) links = engine::Resources::Load<ZRGameManagerSO>(linksName);
  if (!links)
    tovu::TovuLog::LogError("VSUiSo", "No gameplay settings for the social links: " + linksName);
  return links;
}

void from_json(const nlohmann::json& j, VSUiSo& so) {
  engine::json::Optional(j, "links", so.linksName);
}

}  // namespace vs
