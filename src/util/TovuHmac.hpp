#pragma once
// A keyed hash of a text: HMAC-SHA256.
#include <string>
#include <string_view>

namespace tovu {

class TovuHmac {
 public:
  // HMAC-SHA256 of data's bytes under key's bytes (both as given, UTF-8), as 64 lower-case
  // hexadecimal digits.
  static std::string Hash(std::string_view key, std::string_view data);
};

}  // namespace tovu
