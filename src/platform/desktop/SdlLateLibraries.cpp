// SDL_ttf and SDL_image are opened at their first use, not at the start of every run: a run that
// draws no text and loads no picture (a headless one) never maps them, nor the dozen libraries
// they bring along (freetype, harfbuzz, glib, png, jpeg, tiff, webp, ...), nor runs their
// constructors. The desktop platform calls these functions by their own names; each one finds
// its namesake in the library once and hands the call on. When a library cannot be opened the
// call fails the way the library's own does (an error code or null), and SDL's error names the
// library and why, which the callers already log.
#ifdef VARDO_LATE_SDL_LIBRARIES

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

class LateSdlLibrary {
 public:
  explicit LateSdlLibrary(const char* soname) : soname_(soname) {}

  // The library's function of that name, or null after setting SDL's error.
  void* Function(const char* name) {
    std::call_once(opened_, [this] {
      handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
      if (!handle_) {
        const char* why = dlerror();
        problem_ = std::string(soname_) + " cannot be opened: " + (why ? why : "unknown reason");
      }
    });
    if (!handle_) {
      SDL_SetError("%s", problem_.c_str());
      return nullptr;
    }
    void* found = dlsym(handle_, name);
    if (!found) SDL_SetError("%s has no function %s", soname_, name);
    return found;
  }

 private:
  const char* soname_;
  std::once_flag opened_;
  void* handle_ = nullptr;  // kept open to the end of the process
  std::string problem_;
};

LateSdlLibrary& LateTtfLibrary() {
  static LateSdlLibrary library("libSDL2_ttf-2.0.so.0");
  return library;
}

LateSdlLibrary& LateImageLibrary() {
  static LateSdlLibrary library("libSDL2_image-2.0.so.0");
  return library;
}

template <class Fn>
Fn LateSdlFunction(LateSdlLibrary& library, const char* name) {
  return reinterpret_cast<Fn>(library.Function(name));  // NOLINT: dlsym gives a data pointer
}

}  // namespace

// ---- SDL_ttf ----------------------------------------------------------------------------------

int TTF_Init() {
  static const auto real = LateSdlFunction<decltype(&TTF_Init)>(LateTtfLibrary(), "TTF_Init");
  return real ? real() : -1;
}

void TTF_Quit() {
  static const auto real = LateSdlFunction<decltype(&TTF_Quit)>(LateTtfLibrary(), "TTF_Quit");
  if (real) real();
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
  static const auto real =
      LateSdlFunction<decltype(&TTF_OpenFont)>(LateTtfLibrary(), "TTF_OpenFont");
  return real ? real(file, ptsize) : nullptr;
}

void TTF_CloseFont(TTF_Font* font) {
  static const auto real =
      LateSdlFunction<decltype(&TTF_CloseFont)>(LateTtfLibrary(), "TTF_CloseFont");
  if (real) real(font);
}

void TTF_SetFontHinting(TTF_Font* font, int hinting) {
  static const auto real =
      LateSdlFunction<decltype(&TTF_SetFontHinting)>(LateTtfLibrary(), "TTF_SetFontHinting");
  if (real) real(font, hinting);
}

void TTF_SetFontOutline(TTF_Font* font, int outline) {
  static const auto real =
      LateSdlFunction<decltype(&TTF_SetFontOutline)>(LateTtfLibrary(), "TTF_SetFontOutline");
  if (real) real(font, outline);
}

void TTF_SetFontWrappedAlign(TTF_Font* font, int align) {
  static const auto real = LateSdlFunction<decltype(&TTF_SetFontWrappedAlign)>(
      LateTtfLibrary(), "TTF_SetFontWrappedAlign");
  if (real) real(font, align);
}

int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
  static const auto real =
      LateSdlFunction<decltype(&TTF_SizeUTF8)>(LateTtfLibrary(), "TTF_SizeUTF8");
  return real ? real(font, text, w, h) : -1;
}

int TTF_FontHeight(const TTF_Font* font) {
  static const auto real =
      LateSdlFunction<decltype(&TTF_FontHeight)>(LateTtfLibrary(), "TTF_FontHeight");
  return real ? real(font) : 0;
}

SDL_Surface* TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg,
                                            Uint32 wrapLength) {
  static const auto real = LateSdlFunction<decltype(&TTF_RenderUTF8_Blended_Wrapped)>(
      LateTtfLibrary(), "TTF_RenderUTF8_Blended_Wrapped");
  return real ? real(font, text, fg, wrapLength) : nullptr;
}

// ---- SDL_image --------------------------------------------------------------------------------

SDL_Surface* IMG_Load(const char* file) {
  static const auto real = LateSdlFunction<decltype(&IMG_Load)>(LateImageLibrary(), "IMG_Load");
  return real ? real(file) : nullptr;
}

int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
  static const auto real =
      LateSdlFunction<decltype(&IMG_SavePNG_RW)>(LateImageLibrary(), "IMG_SavePNG_RW");
  if (real) return real(surface, dst, freedst);
  if (freedst && dst) SDL_RWclose(dst);  // the library would have closed it
  return -1;
}

#endif  // VARDO_LATE_SDL_LIBRARIES
