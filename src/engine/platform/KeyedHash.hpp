#pragma once
// HMAC-SHA-256 from the platform's cryptography library (never written by hand here).
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

class KeyedHash {
 public:
  using Sha256Digest = std::array<std::uint8_t, 32>;

  virtual ~KeyedHash() = default;
  // HMAC-SHA-256 of data's bytes under key's bytes; either may be empty. Throws
  // std::runtime_error when the library fails or there is none.
  virtual Sha256Digest HmacSha256(std::string_view key, std::string_view data) = 0;
};

}  // namespace engine
