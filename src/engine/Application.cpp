#include "engine/Application.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/AssetFolder.hpp"
#include "engine/DataFolder.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/RunState.hpp"
#include "engine/UrlForLog.hpp"
#include "engine/platform/CurrentPlatform.hpp"

#ifndef VARDO_VERSION
#define VARDO_VERSION "0.0.0"
#endif
#ifndef VARDO_DEBUG_BUILD
// A build that does not define this counts as a debug build; only an explicit 0 makes IsDebugBuild
// false.
#define VARDO_DEBUG_BUILD 1
#endif

namespace engine {

namespace {

struct PlatformEntry {
  RuntimePlatform platform;
  const char* name;
};

// The one table behind naming, parsing and listing; its order is the order of AllRuntimePlatforms.
// A platform missing here would print as "Unknown" and could not be parsed. Names can differ from
// the enumerators: WebGL is "WebGLPlayer", so parsing "WebGL" finds nothing.
constexpr PlatformEntry kPlatforms[] = {
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::TvOS, "tvOS"},
    {RuntimePlatform::WebGL, "WebGLPlayer"},
    {RuntimePlatform::WSAPlayerX86, "WSAPlayerX86"},
    {RuntimePlatform::WSAPlayerX64, "WSAPlayerX64"},
    {RuntimePlatform::WSAPlayerARM, "WSAPlayerARM"},
};

struct State {
  RuntimePlatform platform = Application::DefaultPlatform();
  std::string version = VARDO_VERSION;
  Application::UrlOpener opener;
  int targetFrameRate = -1;
  Application::StopScreen stopScreen;
};

// Set during one run, the run's (engine/RunState.hpp): the next engine starts from the build's.
State& Current() { return RunSlot<State>(); }

// Works byte by byte; the cast to unsigned char is needed because std::tolower is undefined for
// negative values.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool PlatformOpener(const std::string& url) {
  if (Engine::Exists() && Engine::Get().Headless()) {
    Log::Warning("Application: headless run, link not opened: " + UrlForLog(url));
    return true;
  }
  std::string problem;
  if (!platform::Shell().OpenUrl(url, problem)) {
    Log::Warning("Application: the system could not open the link: " + problem);
    return false;
  }
  return true;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform p) {
  for (auto& e : kPlatforms)
    if (e.platform == p) return e.name;
  return "Unknown";
}

// Case does not matter: "linuxplayer" gives LinuxPlayer. A name not in the table gives an empty
// optional, leaving the fallback to the caller.
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
  std::string wanted = Lower(name);
  for (auto& e : kPlatforms)
    if (Lower(e.name) == wanted) return e.platform;
  return std::nullopt;
}

const std::vector<RuntimePlatform>& AllRuntimePlatforms() {
  static const std::vector<RuntimePlatform> all = [] {
    std::vector<RuntimePlatform> v;
    for (auto& e : kPlatforms) v.push_back(e.platform);
    return v;
  }();
  return all;
}

// ---- platform ---------------------------------------------------------------------------------

RuntimePlatform Application::DefaultPlatform() {
#if defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#else
  // Anything that is neither Windows nor Apple lands here. Editor, mobile and web values come only
  // from SetPlatform.
  return RuntimePlatform::LinuxPlayer;
#endif
}

RuntimePlatform Application::Platform() { return Current().platform; }

void Application::SetPlatform(RuntimePlatform p) { Current().platform = p; }

bool Application::IsEditor() {
  auto p = Platform();
  return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::LinuxEditor ||
         p == RuntimePlatform::OSXEditor;
}

// TvOS does not count as mobile.
bool Application::IsMobilePlatform() {
  auto p = Platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

// ---- build ------------------------------------------------------------------------------------

std::string Application::Version() { return Current().version; }

void Application::SetVersion(std::string version) { Current().version = std::move(version); }

bool Application::IsDebugBuild() { return VARDO_DEBUG_BUILD != 0; }

// ---- links ------------------------------------------------------------------------------------

bool Application::IsOpenableUrl(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  // Schemes are compared in lower case, so "HTTPS" passes as well.
  std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return false;
  // What follows the colon needs at least three characters: "//a" is the shortest that passes,
  // while "///a" fails on its third.
  std::string_view rest = url.substr(colon + 1);
  // A host must follow the two slashes.
  if (rest.size() < 3 || rest.substr(0, 2) != "//" || rest[2] == '/') return false;
  // Blanks and control characters have no place in an address and could fool the opener.
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

bool Application::OpenUrl(std::string_view url) {
  if (url.empty()) {
    Log::Error("Application: refused to open an empty link");
    return false;
  }
  std::string text(url);
  if (!IsOpenableUrl(url)) {
    Log::Error("Application: refused to open link \"" + UrlForLog(url) +
               "\": only http and https addresses are opened");
    return false;
  }
  Log::Info("Application: opening link " + UrlForLog(text));
  auto& opener = Current().opener;
  bool ok = opener ? opener(text) : PlatformOpener(text);
  if (!ok) Log::Error("Application: the link " + UrlForLog(text) + " could not be opened");
  return ok;
}

void Application::SetUrlOpener(UrlOpener opener) { Current().opener = std::move(opener); }

// ---- run state --------------------------------------------------------------------------------

void Application::Quit() {
  // Tested before Engine::Get is used; without an engine the request is only logged, not kept for
  // a later run.
  if (!Engine::Exists()) {
    Log::Warning("Application: quit asked with no engine running");
    return;
  }
  Log::Info("Application: quit");
  auto& engine = Engine::Get();
  engine.NotifyQuit();
  engine.RequestQuit();
}

void Application::StopWithError(const std::string& message) {
  Log::Error("The game cannot go on: " + message);
  auto& state = Current();
  if (!Engine::Exists()) return;
  Engine& engine = Engine::Get();
  if (!engine.Headless() && state.stopScreen) {
    state.stopScreen(message);
    return;
  }
  // The run ends after this frame; its end gives the quit notices as any run's does.
  engine.RequestQuit();
}

void Application::SetStopScreen(StopScreen screen) { Current().stopScreen = std::move(screen); }

bool Application::IsPlaying() { return Engine::Exists(); }

// Focus is derived from the engine's pause state; with no engine the answer is true.
bool Application::IsFocused() { return !Engine::Exists() || !Engine::Get().Paused(); }

int Application::TargetFrameRate() { return Current().targetFrameRate; }

void Application::SetTargetFrameRate(int fps) { Current().targetFrameRate = fps > 0 ? fps : -1; }

// ---- folders ----------------------------------------------------------------------------------

std::filesystem::path Application::PersistentDataPath() { return DataFolder::Get(); }

std::filesystem::path Application::DataPath() { return AssetFolder::Current(); }

// Replaces all four fields at once, so a field added to State is reset without a change here.
void Application::Reset() { Current() = State{}; }

}  // namespace engine
