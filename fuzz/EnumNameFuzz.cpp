// Bytes as an enumeration name, number or flag list. Parsing never throws and agrees with
// itself: TryParseEnum, CanBeParsedToEnum and ParseEnum give one answer, a failure leaves the
// default, a list of names only combines the table's values, and a parsed number reads back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.hpp"
#include "util/TovuEnumUtil.hpp"

namespace {

// All equals Fire | Ice | Poison (1 | 2 | 4), so combining names can never set a bit above 7.
enum class FuzzFlags : std::int32_t { None = 0, Fire = 1, Ice = 2, Poison = 4, All = 7 };
// 200 fits an unsigned byte but not a signed one, so a parser that treats the value as signed
// would fail the checks.
enum class FuzzByte : std::uint8_t { Low = 0, High = 200 };

void RequireEnum(bool holds, const char* what, std::string_view input) {
  if (holds) return;
  // The input has no terminating zero, so its length is passed to %.*s. The abort that follows is
  // what makes the fuzzer record the input as a failure.
  std::fprintf(stderr, "enum parsing broken: %s\n  input: %.*s\n", what,
               static_cast<int>(input.size()), input.data());
  std::abort();
}

// Looks only at the first character after white space, so "-x" counts as a number too; the answer
// just picks which rule a successful parse must meet.
bool StartsAsNumber(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\n\r\f\v");
  if (start == std::string_view::npos) return false;
  const char c = text[start];
  return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

template <class T>
void CheckEnumParsing(std::string_view text, std::uint64_t allNames) {
  using U = std::underlying_type_t<T>;
  T value{};
  const bool parsed = tovu::TovuEnumUtil::TryParseEnum(text, value);
  RequireEnum(parsed == tovu::TovuEnumUtil::CanBeParsedToEnum<T>(text), "one answer", text);
  RequireEnum(tovu::TovuEnumUtil::ParseEnum<T>(text) == (parsed ? value : T{}), "ParseEnum agrees",
              text);
  if (!parsed) {
    RequireEnum(value == T{}, "a failure leaves the default", text);
    return;
  }
  // A parsed number may lie outside the table, so it is not held to the names' mask; it only has
  // to survive being written out and parsed again.
  if (StartsAsNumber(text)) {
    T back{};
    // Unary plus widens FuzzByte's one-byte value to int, so High is written as "200".
    const std::string number = std::to_string(+static_cast<U>(value));
    RequireEnum(tovu::TovuEnumUtil::TryParseEnum(number, back) && back == value,
                "a number reads back", text);
  } else {
    // Going through the unsigned type of the same width first stops a negative value from
    // spreading its sign into the upper 32 bits.
    const auto bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<U>>(value));
    // With a mask of 7, Fire | Poison (5) passes, while 8 would leave a bit over and abort.
    RequireEnum((bits & ~allNames) == 0, "names combine only the table's values", text);
  }
}

}  // namespace

template <>
struct engine::EnumNames<FuzzFlags> {
  static constexpr engine::EnumName<FuzzFlags> entries[] = {{FuzzFlags::None, "None"},
                                                            {FuzzFlags::Fire, "Fire"},
                                                            {FuzzFlags::Ice, "Ice"},
                                                            {FuzzFlags::Poison, "Poison"},
                                                            {FuzzFlags::All, "All"}};
};
template <>
struct engine::EnumNames<FuzzByte> {
  static constexpr engine::EnumName<FuzzByte> entries[] = {{FuzzByte::Low, "Low"},
                                                           {FuzzByte::High, "High"}};
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckEnumParsing<FuzzFlags>(text, 7);
  // The mask is every value in the table combined: 0 | 200 here, and 7 for FuzzFlags.
  CheckEnumParsing<FuzzByte>(text, 200);
  return 0;
}
