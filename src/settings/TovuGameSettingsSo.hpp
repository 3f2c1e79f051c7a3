#pragma once
// The framework settings asset "TovuGameSettings": the scene after the splash, the splash
// colour, the debug and frame-rate consoles, the analytics switches and tokens, the outside
// links with the remote keys that may override them, and the prefix of the version keys.
//
// Every field is optional in the file. Links default to "urlMakerSite", the one configured
// link to the maker's web site; a link of its own in the file wins over it. Colours are
// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1; templates are template names ("" for none).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/Math.hpp"

namespace tovu {

struct TovuGameSettingsSo {
  static constexpr std::string_view SplashScreenSceneName = "[Tovu]SplashScreen";
  static constexpr const char* AssetName = "TovuGameSettings";
  // Used when the file names no site of its own.
  static constexpr const char* DefaultMakerSite = "https://example.com/tovu";

  enum class UrlType : std::int32_t {
    Site = 0,
    UpdateAndroid = 1,
    UpdateIos = 2,
    Merch = 3,
    YouTube = 4,
    Discord = 5,
    TicTok = 6,
    Instagram = 7
  };

  std::string sceneAfterSplashName;
  engine::Color splashScreenColor = engine::Color::FromRgb(0x14213d);
  // The Android build ships through another store portal: no update check there.
  bool isPortalAndroid = false;

  bool debugConsoleInRelease = false;
  bool debugConsoleInDebug = true;
  engine::TemplateRef debugConsoleTemplate;
  bool fpsConsoleInRelease = false;
  bool fpsConsoleInDebug = true;
  engine::TemplateRef fpsConsoleTemplate;

  bool adjustEnabled = false;
  bool adjustEnabledInEditor = false;
  engine::TemplateRef adjustTemplate;
  std::string adjustIOSToken;
  std::string adjustAndroidToken;
  bool gameAnalyticsEnabled = false;
  bool gameAnalyticsInEditorEnabled = false;
  engine::TemplateRef gameAnalyticsTemplate;

  std::string urlSite = DefaultMakerSite;
  std::string urlRemoteKeySite = "tovu.url.site";
  std::string urlUpdateAndroid = DefaultMakerSite;
  std::string urlRemoteKeyUpdateAndroid = "tovu.version.android.updateurl";
  std::string urlUpdateIos = DefaultMakerSite;
  std::string urlRemoteKeyUpdateIos = "tovu.version.ios.updateurl";
  std::string urlMerch = DefaultMakerSite;
  std::string urlRemoteKeyMerch = "tovu.url.merch";
  std::string urlYoutube = DefaultMakerSite;
  std::string urlRemoteKeyYoutube = "tovu.url.youtube";
  std::string urlDiscord = DefaultMakerSite;
  std::string urlRemoteKeyDiscord = "tovu.url.discord";
  std::string urlTikTok = DefaultMakerSite;
  std::string urlRemoteKeyTikTok = "tovu.url.tiktok";
  std::string urlInstagram = DefaultMakerSite;
  std::string urlRemoteKeyInstagram = "tovu.url.instagram";

  std::string gameprefix;  // "" or the prefix the version keys carry before a "."

  // Where the desktop build fetches its remote configuration (http or https); "" for none.
  // --remote-config on the command line wins over it.
  std::string remoteConfigUrl;
  // Where the analytics clients post what they keep (http or https); "" keeps it local. The
  // remote key "tovu.analytics.collector_url" may set another.
  std::string analyticsCollectorUrl;

  // (remote key, local link) of the link; a value outside the enumeration is the site.
  std::pair<std::string, std::string> GetUrl(UrlType type) const;
};

void from_json(const nlohmann::json& j, TovuGameSettingsSo& so);

}  // namespace tovu
