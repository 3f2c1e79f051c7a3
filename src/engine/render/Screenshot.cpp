#include "engine/render/Screenshot.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/AtomicFile.hpp"
#include "engine/Log.hpp"

namespace engine {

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

bool Screenshot::SavePng(const Texture2D& image, const std::filesystem::path& file) {
  const int w = image.Width(), h = image.Height();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error("Screenshot " + file.string() + ": " + SDL_GetError());
    return false;
  }
  // The image's rows run bottom to top; a PNG's top to bottom.
  const auto& px = image.GetPixels32();
  for (int y = 0; y < h; ++y) {
    auto* row =
        static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(h - 1 - y) * s->pitch;
    std::copy_n(reinterpret_cast<const std::uint8_t*>(px.data() + static_cast<std::size_t>(y) *
                                                                      static_cast<std::size_t>(w)),
                static_cast<std::size_t>(w) * 4, row);
  }
  PngBytes png;
  SDL_RWops* rw = SDL_AllocRW();
  bool encoded = false;
  if (rw) {
    rw->size = &PngBytesSize;
    rw->seek = &PngBytesSeek;
    rw->read = &PngBytesRead;
    rw->write = &PngBytesWrite;
    rw->close = &PngBytesClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    encoded = IMG_SavePNG_RW(s, rw, 0) == 0;
    SDL_FreeRW(rw);
  }
  SDL_FreeSurface(s);
  if (!encoded) {
    Log::Error("Screenshot " + file.string() + ": cannot make the PNG: " + IMG_GetError());
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (auto error = WriteFileAtomically(file, png.bytes)) {
    Log::Error("Screenshot " + file.string() + ": cannot write the PNG: " + *error);
    return false;
  }
  return true;
}

}  // namespace engine
