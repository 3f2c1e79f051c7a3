/*
 * Passes menu button presses on to the live gameplay manager and the game UI, opens the social
 * links and fills the asset from JSON. The manager is looked up at each press, so a press without
 * one leaves the gameplay untouched. A link press first picks an address, opens it, and only then
 * looks in the key-value store to see whether this link has already paid its coins. The mark and
 * the new balance go into one batch, which keeps the two in step.
 */
#include "game/gameplay/ZRGameManagerSO.hpp"

#include <nlohmann/json.hpp>  // IWYU pragma: keep (iwyu takes json_fwd.hpp for enough)

#include "core/TovuLog.hpp"
#include "engine/Application.hpp"
#include "engine/JsonFields.hpp"
#include "engine/KeyValueStore.hpp"
#include "game/gameplay/GameplayJson.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/ui/VSUiManager.hpp"
#include "settings/TovuGameSettings.hpp"

namespace vs {

namespace {
constexpr std::string_view kGameManagerSoTag = "ZRGameManagerSO";

void SetStatus(GameplayStatus status) {
  if (auto* ui = VSUiManager::Instance()) ui->SetGameState(status);
}
}  // namespace

void ZRGameManagerSO::ButtonStartGame() {
  if (auto* m = ZRGameManager::ExistingInstance())
    m->SetGameplayState(GameplayState::GenerationLevel);
}

void ZRGameManagerSO::ButtonGoToLobby() {
  if (auto* m = ZRGameManager::ExistingInstance()) m->SetGameplayState(GameplayState::Lobby);
}

// The UI status changes even when no manager exists; the clock and the tank input stop only
// through the manager's SetPause. PauseUnPause mirrors both steps.
void ZRGameManagerSO::PauseGame() {
  SetStatus(GameplayStatus::PauseGame);
  if (auto* m = ZRGameManager::ExistingInstance()) m->SetPause(true);
}

void ZRGameManagerSO::PauseUnPause() {
  SetStatus(GameplayStatus::Gameplay);
  if (auto* m = ZRGameManager::ExistingInstance()) m->SetPause(false);
}

std::string ZRGameManagerSO::LinkOrSite(const std::string& configured) {
  return configured.empty() ? std::string(DefaultSiteLink) : configured;
}

std::string ZRGameManagerSO::LinkFor(tovu::TovuGameSettingsSo::UrlType type,
                                     const std::string& own) {
  // The framework settings own the links (with their remote overrides); without them, ours.
  if (tovu::TovuGameSettings::HasInstance()) {
    // An empty address from the framework falls through to the asset's own one, and an empty one
    // there ends at the site link, so the result is never empty.
    std::string url = tovu::TovuGameSettings::Instance()->GetUrl(type);
    if (!url.empty()) return url;
  }
  return LinkOrSite(own);
}

// The page opens on every press, paid or not. The first press turns a balance of 90 into 110;
// later presses find the mark and return before the payment.
void ZRGameManagerSO::OpenLink(const std::string& url, std::string_view storeKey) {
  engine::Application::OpenUrl(url);
  auto* store = engine::Engine::CurrentStore();
  // Without a store nothing is paid, since the payment could not be marked and would repeat.
  if (!store || store->LoadBool(storeKey, false)) return;
  ZRGameManager* manager = ZRGameManager::ExistingInstance();
  if (!manager) {
    // Keep the reward for a later visit rather than marking it paid.
    tovu::TovuLog::LogError(kGameManagerSoTag, "No gameplay manager to pay the link reward of " +
                                                   std::string(storeKey));
    return;
  }
  // The reward and its mark are stored together: never paid twice, never marked unpaid.
  engine::KeyValueStore::Batch batch(*store);
  store->SaveBool(storeKey, true);
  manager->AddCoin(LinkReward);
  // Saved while the batch is open, so that the balance belongs to the same commit as the mark.
  manager->SaveDataGame();
  batch.Commit();
}

using Url = tovu::TovuGameSettingsSo::UrlType;
void ZRGameManagerSO::OpenLinkInstagram() {
  OpenLink(LinkFor(Url::Instagram, linkInstagram), "LinkInstagram");
}
void ZRGameManagerSO::OpenLinTikTok() { OpenLink(LinkFor(Url::TicTok, linkTikTok), "LinkTikTok"); }
void ZRGameManagerSO::OpenLinkYouTube() {
  // The key is what identifies a paid link in the store; spelling it differently would pay the
  // reward again on installations that already have it.
  OpenLink(LinkFor(Url::YouTube, linkYouTube), "LinkTouTube");
}
void ZRGameManagerSO::OpenLinDiscord() {
  OpenLink(LinkFor(Url::Discord, linkDiscord), "LinkDiscord");
}

// The live references, tanksInputSystem and spawnTowers, are not read here because they point at
// scene objects that exist only at run time.
void from_json(const nlohmann::json& j, ZRGameManagerSO& so) {
  namespace ej = engine::json;
  ej::Optional(j, "tanksRaycastDistance", so.tanksRaycastDistance, ej::Above{0.0f});
  json::LayerMaskField(j, "tanksLayerMask", so.tanksLayerMask, false);
  json::TemplateArrayField(j, "tankTemplates", so.tankTemplates, true);
  json::TemplateArrayField(j, "towerTemplates", so.towerTemplates, true);
  json::TemplateField(j, "inputSystemTemplate", so.inputSystemTemplate, false);
  ej::Optional(j, "linkInstagram", so.linkInstagram);
  ej::Optional(j, "linkTikTok", so.linkTikTok);
  ej::Optional(j, "linkYouTube", so.linkYouTube);
  ej::Optional(j, "linkDiscord", so.linkDiscord);
}

}  // namespace vs
