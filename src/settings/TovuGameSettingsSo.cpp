#include "settings/TovuGameSettingsSo.hpp"

#include <vector>

#include "engine/JsonFields.hpp"

namespace tovu {

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit: 'b' is 1 past 'a', so 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

engine::Color ReadColor(const nlohmann::json& j) {
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
      // Alpha starts at 1, so "#rrggbb" comes out opaque.
      float channels[4] = {0, 0, 0, 1};
      bool ok = true;
      // Takes two digits per channel after the '#'. Both accepted lengths are odd, so text[i + 1]
      // stays inside the text. For "#14213d" the pairs are 20, 33 and 61, giving about 0.078,
      // 0.129 and 0.239.
      for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        // A bad digit only marks the text as wrong; the channel computed from -1 is never
        // returned, because the function throws below.
        if (hi < 0 || lo < 0) ok = false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) return {channels[0], channels[1], channels[2], channels[3]};
    }
    // The field name is left empty here since this reader does not know it; OptionalColor supplies
    // it.
    throw engine::json::FieldError(
        "", "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + text + "\"");
  }
  std::vector<float> channels;
  engine::json::Read(j, channels);
  if (channels.size() != 3 && channels.size() != 4)
    throw engine::json::FieldError(
        "", "expected 3 or 4 colour channels, got " + std::to_string(channels.size()));
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  for (float c : channels)
    if (!(c >= 0 && c <= 1))
      throw engine::json::FieldError("",
                                     "colour channels go from 0 to 1, got " + std::to_string(c));
  return {channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1.0f};
}

// Leaves out as it was when the field is missing, and also when ReadColor throws, since the
// assignment comes after the read.
void OptionalColor(const nlohmann::json& j, std::string_view field, engine::Color& out) {
  auto it = j.find(std::string(field));
  if (it == j.end()) return;
  try {
    out = ReadColor(*it);
  } catch (const engine::json::FieldError& e) {
    throw e.Within(field);
  }
}

void OptionalTemplate(const nlohmann::json& j, std::string_view field, engine::TemplateRef& out) {
  if (engine::json::Optional(j, field, out.name)) out.origin = engine::json::CurrentPlace(field);
}

}  // namespace

// The remote key comes first and the local link second, the order TovuGameSettings::GetUrl
// unpacks. There is no default label, so a compiler that warns about unhandled enumerators can
// point out a new one.
std::pair<std::string, std::string> TovuGameSettingsSo::GetUrl(UrlType type) const {
  switch (type) {
    case UrlType::UpdateAndroid:
      return {urlRemoteKeyUpdateAndroid, urlUpdateAndroid};
    case UrlType::UpdateIos:
      return {urlRemoteKeyUpdateIos, urlUpdateIos};
    case UrlType::Merch:
      return {urlRemoteKeyMerch, urlMerch};
    case UrlType::YouTube:
      return {urlRemoteKeyYoutube, urlYoutube};
    case UrlType::Discord:
      return {urlRemoteKeyDiscord, urlDiscord};
    case UrlType::TicTok:
      return {urlRemoteKeyTikTok, urlTikTok};
    case UrlType::Instagram:
      return {urlRemoteKeyInstagram, urlInstagram};
    case UrlType::Site:
      break;
  }
  return {urlRemoteKeySite, urlSite};
}

void from_json(const nlohmann::json& j, TovuGameSettingsSo& so) {
  using engine::json::Optional;
  Optional(j, "sceneAfterSplashName", so.sceneAfterSplashName);
  OptionalColor(j, "splashScreenColor", so.splashScreenColor);
  Optional(j, "isPortalAndroid", so.isPortalAndroid);

  Optional(j, "debugConsoleInRelease", so.debugConsoleInRelease);
  Optional(j, "debugConsoleInDebug", so.debugConsoleInDebug);
  OptionalTemplate(j, "debugConsoleTemplate", so.debugConsoleTemplate);
  Optional(j, "fpsConsoleInRelease", so.fpsConsoleInRelease);
  Optional(j, "fpsConsoleInDebug", so.fpsConsoleInDebug);
  OptionalTemplate(j, "fpsConsoleTemplate", so.fpsConsoleTemplate);

  Optional(j, "adjustEnabled", so.adjustEnabled);
  Optional(j, "adjustEnabledInEditor", so.adjustEnabledInEditor);
  OptionalTemplate(j, "adjustTemplate", so.adjustTemplate);
  Optional(j, "adjustIOSToken", so.adjustIOSToken);
  Optional(j, "adjustAndroidToken", so.adjustAndroidToken);
  Optional(j, "gameAnalyticsEnabled", so.gameAnalyticsEnabled);
  Optional(j, "gameAnalyticsInEditorEnabled", so.gameAnalyticsInEditorEnabled);
  OptionalTemplate(j, "gameAnalyticsTemplate", so.gameAnalyticsTemplate);

  // One configured site link is the default of every link.
  std::string site = TovuGameSettingsSo::DefaultMakerSite;
  // With "urlMakerSite" set to A and "urlDiscord" to B, Discord gets B and the links without a
  // field of their own get A.
  Optional(j, "urlMakerSite", site);
  for (std::string* link : {&so.urlSite, &so.urlUpdateAndroid, &so.urlUpdateIos, &so.urlMerch,
                            &so.urlYoutube, &so.urlDiscord, &so.urlTikTok, &so.urlInstagram})
    *link = site;
  // The links' own fields must be read after the loop above, which would otherwise overwrite them.
  Optional(j, "urlSite", so.urlSite);
  Optional(j, "urlRemoteKeySite", so.urlRemoteKeySite);
  Optional(j, "urlUpdateAndroid", so.urlUpdateAndroid);
  Optional(j, "urlRemoteKeyUpdateAndroid", so.urlRemoteKeyUpdateAndroid);
  Optional(j, "urlUpdateIos", so.urlUpdateIos);
  Optional(j, "urlRemoteKeyUpdateIos", so.urlRemoteKeyUpdateIos);
  Optional(j, "urlMerch", so.urlMerch);
  Optional(j, "urlRemoteKeyMerch", so.urlRemoteKeyMerch);
  Optional(j, "urlYoutube", so.urlYoutube);
  Optional(j, "urlRemoteKeyYoutube", so.urlRemoteKeyYoutube);
  Optional(j, "urlDiscord", so.urlDiscord);
  Optional(j, "urlRemoteKeyDiscord", so.urlRemoteKeyDiscord);
  Optional(j, "urlTikTok", so.urlTikTok);
  Optional(j, "urlRemoteKeyTikTok", so.urlRemoteKeyTikTok);
  Optional(j, "urlInstagram", so.urlInstagram);
  Optional(j, "urlRemoteKeyInstagram", so.urlRemoteKeyInstagram);

  // Kept without a trailing dot: HasNewAppVersion adds one.
  Optional(j, "gameprefix", so.gameprefix);
  Optional(j, "remoteConfigUrl", so.remoteConfigUrl);
  Optional(j, "analyticsCollectorUrl", so.analyticsCollectorUrl);
}

}  // namespace tovu
