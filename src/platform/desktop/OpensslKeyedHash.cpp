#include "platform/desktop/OpensslKeyedHash.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <limits>
#include <stdexcept>

namespace desktop {

OpensslKeyedHash::Sha256Digest OpensslKeyedHash::HmacSha256(std::string_view key,
                                                            std::string_view data) {
  Sha256Digest digest{};
  unsigned int length = 0;
  // OpenSSL wants a non-null key even when it is empty.
  static const unsigned char kNoKey = 0;
  if (key.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("HMAC key longer than 2 GiB");
  const void* keyBytes = key.empty() ? static_cast<const void*>(&kNoKey) : key.data();
  const auto* dataBytes = reinterpret_cast<const unsigned char*>(data.data());
  if (!HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()),
            data.empty() ? &kNoKey : dataBytes, data.size(), digest.data(), &length) ||
      length != digest.size())
    throw std::runtime_error("HMAC-SHA256 failed");
  return digest;
}

}  // namespace desktop
