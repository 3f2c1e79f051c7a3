#pragma once
// HMAC-SHA-256 in the page, by Debian's hash.js (bundled into the program's script at build
// time: web/keyed-hash/). Synchronous, unlike the browser's WebCrypto.
#include "engine/platform/KeyedHash.hpp"

namespace web {

class BrowserKeyedHash final : public engine::KeyedHash {
 public:
  // Throws std::runtime_error when the page has no hash library (a page built without it) or
  // the library fails.
  Sha256Digest HmacSha256(std::string_view key, std::string_view data) override;
};

}  // namespace web
