// The version check orders version strings consistently whatever the store publishes: the
// input is up to three versions, one a line, and every pair and triple must agree with one
// order (no two versions each less than the other, equal both ways, transitive).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "settings/TovuVersionCheck.hpp"

namespace {

using tovu::TovuVersionCheck;

// Aborting is how a broken rule reaches the fuzzer: libFuzzer reports the crash and keeps the
// input that caused it.
void Require(bool holds, const char* what, std::string_view a, std::string_view b) {
  if (holds) return;
  // The views point into the fuzzer's buffer and have no terminating zero, so each is printed with
  // an explicit length.
  std::fprintf(stderr, "version order broken: %s for \"%.*s\" and \"%.*s\"\n", what,
               static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data());
  std::abort();
}

// Takes both directions of LessThan and one Equal as the base facts, then holds the other
// comparisons to them. If a is less than b, then greater and equal must both be false, GreaterThan
// false and LessThanOrEqual true.
void CheckPair(std::string_view a, std::string_view b) {
  const bool less = TovuVersionCheck::LessThan(a, b);
  const bool greater = TovuVersionCheck::LessThan(b, a);
  const bool equal = TovuVersionCheck::Equal(a, b);
  Require(!(less && greater), "each less than the other", a, b);
  Require(equal == TovuVersionCheck::Equal(b, a), "equal one way only", a, b);
  // Together with the first check this leaves exactly one of less, greater and equal true for the
  // pair.
  Require(equal == (!less && !greater), "equal but also ordered", a, b);
  Require(equal == (TovuVersionCheck::Parse(a) == TovuVersionCheck::Parse(b)),
          "equal disagrees with the parsed numbers", a, b);
  Require(TovuVersionCheck::GreaterThan(a, b) == greater, "greater is not the other's less", a, b);
  Require(TovuVersionCheck::LessThanOrEqual(a, b) == (less || equal), "less-or-equal", a, b);
  Require(TovuVersionCheck::GreaterThanOrEqual(a, b) == (greater || equal), "greater-or-equal", a,
          b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> versions;
  // Splits without copying. "1.0\n2.0" gives two versions, "1.0\n" gives "1.0" and an empty one,
  // and empty input gives a single empty version. Whatever follows the third line is ignored.
  while (versions.size() < 3) {
    auto end = input.find('\n');
    versions.push_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  for (auto a : versions) {
    Require(TovuVersionCheck::Equal(a, a), "not equal to itself", a, a);
    Require(!TovuVersionCheck::LessThan(a, a), "less than itself", a, a);
    for (auto b : versions) CheckPair(a, b);
  }
  if (versions.size() == 3) {
    // Walks all 27 ordered triples, repeats included, so a broken chain is found whichever line
    // each version stands on.
    for (auto a : versions)
      for (auto b : versions)
        for (auto c : versions)
          if (TovuVersionCheck::LessThan(a, b) && TovuVersionCheck::LessThan(b, c))
            Require(TovuVersionCheck::LessThan(a, c), "less is not transitive", a, c);
  }
  return 0;
}
