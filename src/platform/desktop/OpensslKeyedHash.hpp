#pragma once
// HMAC-SHA-256 by OpenSSL.
#include "engine/platform/KeyedHash.hpp"

namespace desktop {

class OpensslKeyedHash final : public engine::KeyedHash {
 public:
  Sha256Digest HmacSha256(std::string_view key, std::string_view data) override;
};

}  // namespace desktop
