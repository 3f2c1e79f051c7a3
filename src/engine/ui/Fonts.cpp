#include "engine/ui/Fonts.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/Log.hpp"
#include "engine/RunState.hpp"

namespace engine::ui {

namespace {

// The run's fonts (engine/RunState.hpp): closed, and SDL_ttf stopped, when the engine ends.
struct State {
  bool started = false;
  bool failed = false;
  std::map<std::pair<int, bool>, TTF_Font*> fonts;  // closed by CloseAll
  std::set<std::string> missing;                    // reported once, not tried again
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() { Close(); }
  void Close() {
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
    fonts.clear();
    if (started) TTF_Quit();
    started = false;
    missing.clear();
  }
};

State& S() { return RunSlot<State>(); }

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
  }
  const char* path = bold ? kBoldPath : kRegularPath;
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

void Fonts::CloseAll() { S().Close(); }

int Fonts::OpenCount() { return static_cast<int>(S().fonts.size()); }

}  // namespace engine::ui
