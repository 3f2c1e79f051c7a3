// The page's HMAC-SHA-256, from Debian's hash.js (node-hash.js), bundled into the program's own
// script at build time (web/keyed-hash/KeyedHash.cmake). It is synchronous, which the browser's
// WebCrypto is not, so the game's KeyedHash (src/platform/web/BrowserKeyedHash.cpp) gets its
// digest at once. Key and message come as arrays of bytes: the game's strings are UTF-8 already,
// and hash.js would read a JavaScript string's UTF-16 code units instead.
// Only the two modules it needs, not the whole library (SHA-512, RIPEMD-160, ...).
var Hmac = require('hash.js/lib/hash/hmac');
var sha256 = require('hash.js/lib/hash/sha/256');

globalThis.VardoKeyedHash = {
  // The 32 bytes of the digest, as an array of numbers.
  hmacSha256: function (key, message) {
    return new Hmac(sha256, key).update(message).digest();
  },
};
