#include "util/TovuHmac.hpp"

#include "engine/platform/CurrentPlatform.hpp"

namespace tovu {

std::string TovuHmac::Hash(std::string_view key, std::string_view data) {
  const auto digest = engine::platform::Hash().HmacSha256(key, data);
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (const auto byte : digest) {
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 15]);
  }
  return out;
}

}  // namespace tovu
