/*
 * Computes a keyed SHA-256 digest with OpenSSL's one-shot HMAC call and spells it out as
 * hexadecimal text.
 */
#include "util/TovuHmac.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <limits>
#include <stdexcept>

namespace tovu {

std::string TovuHmac::Hash(std::string_view key, std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // OpenSSL wants a non-null key even when it is empty.
  static const unsigned char kNoKey = 0;
  // HMAC takes the key length as an int, so a longer key is refused before the cast could change
  // its size.
  if (key.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("HMAC key longer than 2 GiB");
  const void* keyBytes = key.empty() ? static_cast<const void*>(&kNoKey) : key.data();
  const auto* dataBytes = reinterpret_cast<const unsigned char*>(data.data());
  if (!HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()),
            data.empty() ? &kNoKey : dataBytes, data.size(), digest, &length))
    throw std::runtime_error("HMAC-SHA256 failed");
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(static_cast<std::size_t>(length) * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high four bits go first: a byte 0xAF becomes "a", then "f", and 32 bytes become 64
    // digits.
    out.push_back(kHexDigits[digest[i] >> 4]);
    out.push_back(kHexDigits[digest[i] & 15]);
  }
  return out;
}

}  // namespace tovu
