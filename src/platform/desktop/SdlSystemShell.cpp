#include "platform/desktop/SdlSystemShell.hpp"

#include <SDL.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/Log.hpp"

namespace desktop {
namespace fs = std::filesystem;

namespace {

// An environment variable that holds an absolute path; an empty one counts as unset, and a
// relative one is ignored (it would name a folder under wherever the game was started).
std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = ::getenv(name);
  if (!value || !*value) return std::nullopt;
  fs::path path = value;
  if (path.is_absolute()) return path;
  engine::Log::Warning(std::string("Data folder: ") + name + " is not an absolute path (\"" +
                       value + "\"); ignored");
  return std::nullopt;
}

}  // namespace

bool SdlSystemShell::OpenUrl(const std::string& url, std::string& problem) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  problem = std::string("SDL: ") + SDL_GetError();
  return false;
}

std::optional<fs::path> SdlSystemShell::PreferencesFolder(std::string_view organisation,
                                                          std::string_view application) {
#if defined(__unix__) && !defined(__APPLE__)
  // SDL takes XDG_DATA_HOME or HOME as they are, so an empty one would put the folder at the
  // root of the file system: the per-user folder is worked out here when either is not usable.
  const char* xdg = ::getenv("XDG_DATA_HOME");
  const char* home = ::getenv("HOME");
  const bool sdlWouldDo = xdg ? xdg[0] == '/' : home && home[0] == '/';
  if (!sdlWouldDo) {
    fs::path base;
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME"))
      base = *dataHome;
    else if (auto homeDir = AbsoluteFromEnvironment("HOME"))
      base = *homeDir / ".local" / "share";
    else {
      engine::Log::Warning(
          "Data folder: no per-user folder (neither XDG_DATA_HOME nor HOME is set)");
      return std::nullopt;
    }
    return base / organisation / application;
  }
#endif
  // SDL works this out from the environment; it needs no SDL_Init.
  const std::string org(organisation);
  const std::string app(application);
  std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath(org.c_str(), app.c_str()),
                                                  &SDL_free);
  if (!path) {
    engine::Log::Warning(std::string("Data folder: no per-user folder (") + SDL_GetError() + ")");
    return std::nullopt;
  }
  std::string text = path.get();
  while (text.size() > 1 && text.back() == '/') text.pop_back();  // SDL ends it with a separator
  return fs::path(text);
}

fs::path SdlSystemShell::BaseFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path folder(base);
  SDL_free(base);
  return folder.lexically_normal();
}

bool SdlSystemShell::ShowMessage(const std::string& title, const std::string& text,
                                 std::string& problem) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) ==
      0)
    return true;
  problem = SDL_GetError();
  return false;
}

}  // namespace desktop
