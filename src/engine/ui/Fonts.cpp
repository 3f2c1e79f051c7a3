/*
 * Opens SDL_ttf fonts on first request and hands out shared pointers from one static cache keyed
 * by clamped size and weight. The first Get starts the library and registers CloseAll as an engine
 * reset hook. CloseAll ends the life of each pointer handed out, so callers must not keep one
 * across it.
 */
#include "engine/ui/Fonts.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"

namespace engine::ui {

namespace {

struct State {
  bool started = false;
  bool failed = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;  // closed by CloseAll
  std::set<std::string> missing;                    // reported once, not tried again
};

State& S() {
  static State s;
  return s;
}

}  // namespace

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
  State& s = S();
  pixelSize = std::clamp(pixelSize, 4, 512);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
  if (!s.started) {
    if (s.failed) return nullptr;
    if (TTF_Init() != 0) {
      s.failed = true;
      Log::Error(std::string("Fonts: SDL_ttf cannot start: ") + TTF_GetError());
      return nullptr;
    }
    s.started = true;
    Engine::AddResetHook(&Fonts::CloseAll);
  }
  const char* path = bold ? kBoldPath : kRegularPath;
  // Keyed by path, not size: one failed open stops further tries for that weight until CloseAll,
  // while sizes already open are still served from the cache above.
  if (s.missing.count(path)) return nullptr;
  TTF_Font* f = TTF_OpenFont(path, pixelSize);
  if (!f) {
    s.missing.insert(path);
    Log::Error(std::string("Fonts: cannot open ") + path + ": " + TTF_GetError() +
               " (package fonts-dejavu-core)");
    return nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  s.fonts[key] = f;
  return f;
}

void Fonts::CloseAll() {
  State& s = S();
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [key, f] : s.fonts) TTF_CloseFont(f);
  s.fonts.clear();
  if (s.started) TTF_Quit();
  s.started = false;
  s.missing.clear();
}

}  // namespace engine::ui
