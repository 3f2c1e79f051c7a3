#include "platform/web/BrowserKeyedHash.hpp"

#include <emscripten/emscripten.h>

#include <stdexcept>

// clang-format off

// The digest of the bytes at key and data into out's 32 bytes: 1 when done, 0 when the page has
// no hash library, -1 when it failed. The bytes go over as they are (the game's strings are
// UTF-8), never through a JavaScript string.
EM_JS(int, vardo_hmac_sha256, (const unsigned char* key, unsigned keyLength,
                               const unsigned char* data, unsigned dataLength,
                               unsigned char* out), {
  if (typeof VardoKeyedHash == "undefined") return 0;
  try {
    var digest = VardoKeyedHash.hmacSha256(Array.from(HEAPU8.subarray(key, key + keyLength)),
                                           Array.from(HEAPU8.subarray(data, data + dataLength)));
    if (digest.length != 32) return -1;
    HEAPU8.set(digest, out);
    return 1;
  } catch (e) {
    return -1;
  }
});

// clang-format on

namespace web {

BrowserKeyedHash::Sha256Digest BrowserKeyedHash::HmacSha256(std::string_view key,
                                                            std::string_view data) {
  Sha256Digest digest{};
  // A wasm32 page holds less than 4 GiB, so every length fits.
  const int done = vardo_hmac_sha256(reinterpret_cast<const unsigned char*>(key.data()),
                                     static_cast<unsigned>(key.size()),
                                     reinterpret_cast<const unsigned char*>(data.data()),
                                     static_cast<unsigned>(data.size()), digest.data());
  if (done == 0)
    throw std::runtime_error("HMAC-SHA-256: the page has no hash library (keyed-hash.js)");
  if (done < 0) throw std::runtime_error("HMAC-SHA-256: the page's hash library failed");
  return digest;
}

}  // namespace web
