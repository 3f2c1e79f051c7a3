// Bytes as a stored two-list dictionary. Reading never throws; a text that reads gives no more
// entries than its shorter list, is written back and reads as the same dictionary, and writing
// that again gives the same text; a text that does not read leaves the dictionary as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/LmSerializedDictionary.hpp"

namespace {

class FuzzDictionary : public tovu::LmSerializedDictionary<std::string, int> {};

void RequireDictionary(bool holds, const char* what, std::string_view input) {
  if (holds) return;
  std::fprintf(stderr, "serialised dictionary broken: %s\n  input: %.*s\n", what,
               static_cast<int>(input.size()), input.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FuzzDictionary d;
  d.dictionary = {{"kept", 1}};
  std::string error;
  if (!d.FromJson(text, error)) {
    RequireDictionary(!error.empty(), "a failure says why", text);
    RequireDictionary(d.dictionary.size() == 1 && d.dictionary.at("kept") == 1,
                      "a failure keeps the dictionary", text);
    return 0;
  }
  RequireDictionary(d.dictionary.size() <= std::min(d.keyData.size(), d.valueData.size()),
                    "no more entries than the shorter list", text);
  const auto read = d.dictionary;
  const std::string written = d.ToJson();
  FuzzDictionary again;
  RequireDictionary(again.FromJson(written, error), "the written form reads", text);
  RequireDictionary(again.dictionary == read, "the written form is the same dictionary", text);
  RequireDictionary(again.ToJson() == written, "writing is stable", text);
  return 0;
}
