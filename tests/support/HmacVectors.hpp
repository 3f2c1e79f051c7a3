#pragma once
// Known HMAC-SHA-256 answers, for every platform's KeyedHash: the vectors of RFC 4231 whose tags
// are whole (the one cut to 128 bits is its test's own), the empty key and message, and UTF-8
// text with a NUL byte inside, which must go over as its bytes.
#include <string>
#include <vector>

namespace testing_support {

struct HmacVector {
  std::string key, data, hex;
};

inline std::vector<HmacVector> HmacSha256Vectors() {
  const std::string longKey(131, '\xaa');
  return {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16"
       "\x17\x18\x19",
       std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {longKey, "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {longKey,
       "This is a test using a larger than block-size key and a larger than block-size data. The "
       "key needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
      {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
      {"ключ", std::string("уровень\0десять", 27),
       "b266c3d0f0e811af48994f6af15166ca1b68c9e9060c92c0ef06ba2388223ecb"},
  };
}

}  // namespace testing_support
