// The page's HMAC against the known answers: the game's own path (tovu::TovuHmac through the
// platform's KeyedHash, hash.js underneath) in a real browser. One line per vector that does not
// match, then "hmac check: N of M match"; tests/web/hmac.test.mjs reads them.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "engine/platform/CurrentPlatform.hpp"
#include "platform/web/BrowserKeyedHash.hpp"
#include "support/HmacVectors.hpp"
#include "util/TovuHmac.hpp"

int main() {
  engine::Platform platform;
  platform.hash = std::make_shared<web::BrowserKeyedHash>();
  engine::platform::Use(std::move(platform));
  const auto vectors = testing_support::HmacSha256Vectors();
  int matched = 0;
  for (std::size_t i = 0; i < vectors.size(); ++i) {
    std::string got;
    try {
      got = tovu::TovuHmac::Hash(vectors[i].key, vectors[i].data);
    } catch (const std::exception& e) {
      got = std::string("error: ") + e.what();
    }
    if (got == vectors[i].hex)
      ++matched;
    else
      std::printf("hmac vector %zu: %s, expected %s\n", i, got.c_str(), vectors[i].hex.c_str());
  }
  std::printf("hmac check: %d of %zu match\n", matched, vectors.size());
  return 0;
}
