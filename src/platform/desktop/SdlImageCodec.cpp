#include "platform/desktop/SdlImageCodec.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace desktop {

namespace {

// An SDL stream that keeps what is written in memory, so the PNG reaches its file through the
// one atomic writer every other output uses (and a symbolic link is refused, not followed).
struct PngBytes {
  std::string bytes;
  std::size_t at = 0;
};

Sint64 SDLCALL PngBytesSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<PngBytes*>(rw->hidden.unknown.data1)->bytes.size());
}

Sint64 SDLCALL PngBytesSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* out = static_cast<PngBytes*>(rw->hidden.unknown.data1);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(out->at);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(out->bytes.size());
  const Sint64 to = base + offset;
  if (to < 0) return SDL_SetError("seek before the start");
  out->at = static_cast<std::size_t>(to);
  return to;
}

std::size_t SDLCALL PngBytesRead(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }

std::size_t SDLCALL PngBytesWrite(SDL_RWops* rw, const void* data, std::size_t size,
                                  std::size_t count) {
  auto* out = static_cast<PngBytes*>(rw->hidden.unknown.data1);
  const std::size_t n = size * count;
  if (out->bytes.size() < out->at + n) out->bytes.resize(out->at + n);
  std::memcpy(out->bytes.data() + out->at, data, n);
  out->at += n;
  return count;
}

int SDLCALL PngBytesClose(SDL_RWops*) { return 0; }

}  // namespace

bool SdlImageCodec::Decode(const std::filesystem::path& file, engine::RgbaImage& out,
                           std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  const int w = rgba->w, h = rgba->h;
  const auto width = static_cast<std::size_t>(w);
  out.width = w;
  out.height = h;
  out.pixels.resize(width * static_cast<std::size_t>(h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y)
    std::copy_n(
        static_cast<const std::uint8_t*>(rgba->pixels) +
            static_cast<std::ptrdiff_t>(y) * rgba->pitch,
        width * 4,
        reinterpret_cast<std::uint8_t*>(out.pixels.data() + static_cast<std::size_t>(y) * width));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

bool SdlImageCodec::EncodePng(const engine::RgbaImage& image, std::string& png,
                              std::string& error) {
  const int w = image.width, h = image.height;
  const auto width = static_cast<std::size_t>(w);
  if (w <= 0 || h <= 0 || image.pixels.size() != width * static_cast<std::size_t>(h)) {
    error = "the image holds " + std::to_string(image.pixels.size()) + " pixels for " +
            std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  for (int y = 0; y < h; ++y)
    std::copy_n(reinterpret_cast<const std::uint8_t*>(image.pixels.data() +
                                                      static_cast<std::size_t>(y) * width),
                width * 4,
                static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
  PngBytes out;
  SDL_RWops* rw = SDL_AllocRW();
  bool encoded = false;
  if (rw) {
    rw->size = &PngBytesSize;
    rw->seek = &PngBytesSeek;
    rw->read = &PngBytesRead;
    rw->write = &PngBytesWrite;
    rw->close = &PngBytesClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    encoded = IMG_SavePNG_RW(s, rw, 0) == 0;
    SDL_FreeRW(rw);
  }
  SDL_FreeSurface(s);
  if (!encoded) {
    error = IMG_GetError();
    return false;
  }
  png = std::move(out.bytes);
  return true;
}

}  // namespace desktop
