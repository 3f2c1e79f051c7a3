// A remote configuration as a server answers it: whatever the bytes, nothing escapes as an
// exception; a document that parses answers every key through the typed getters as its value
// says, and goes through the cache form unchanged. (RemoteConfigCacheFuzz reads the same kind
// of bytes as the cache file.)

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/Log.hpp"
#include "services/remoteconfig/RemoteConfigValues.hpp"

namespace {

using nlohmann::json;
using services::RemoteConfigValues;

// The key is printed as a C string, so one with a zero byte inside is cut there in the message.
void Require(bool holds, const char* what, const std::string& key) {
  if (holds) return;
  std::fprintf(stderr, "remote configuration broken: %s (key \"%s\")\n", what, key.c_str());
  std::abort();
}

// Tells whether a JSON number is a whole value that T can hold. The unsigned test comes first
// because is_number_integer is also true for unsigned values, and those above the int64 maximum
// would turn negative.
template <class T>
bool Fits(const json& value) {
  if (value.is_number_unsigned()) return std::in_range<T>(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::in_range<T>(value.get<std::int64_t>());
  if (!value.is_number_float()) return false;
  // For int32 digits is 31, so the range is -2^31 up to but not including 2^31: 3.0 fits, 2.5 and
  // 2147483648.0 do not. The upper bound is a power of two because the int64 maximum has no exact
  // double.
  double v = value.get<double>();
  return std::trunc(v) == v && v >= std::ldexp(-1.0, std::numeric_limits<T>::digits) &&
         v < std::ldexp(1.0, std::numeric_limits<T>::digits);
}

// Calls each getter on each key whatever the value's type, so a mismatch must at least not throw;
// the result is compared only where the type fits. configs must be the object the values came
// from, since at() throws on an absent key.
void CheckGetters(const RemoteConfigValues& values, const json& configs) {
  for (const auto& key : values.GetKeys()) {
    Require(values.HasKey(key), "a listed key is missing", key);
    const json& value = configs.at(key);
    const bool b = values.GetBool(key, false);
    if (value.is_boolean()) Require(b == value.get<bool>(), "GetBool", key);
    const float f = values.GetFloat(key, 0.5f);
    // Converting a double beyond the float range is undefined, so for 1e300 the getter is called
    // but its result is not compared.
    if (value.is_number() &&
        std::abs(value.get<double>()) <= double{std::numeric_limits<float>::max()})
      Require(f == static_cast<float>(value.get<double>()), "GetFloat", key);
    const std::int32_t i = values.GetInt(key, 7);
    if (Fits<std::int32_t>(value)) Require(i == value.get<std::int32_t>(), "GetInt", key);
    const std::int64_t l = values.GetLong(key, 7);
    if (Fits<std::int64_t>(value)) Require(l == value.get<std::int64_t>(), "GetLong", key);
    const std::string s = values.GetString(key, "default");
    if (value.is_string()) Require(s == value.get<std::string>(), "GetString", key);
    const std::string text = values.GetJson(key, "");
    // The default "" is not JSON, so a getter that wrongly falls back to it makes this parse
    // throw.
    if (!value.is_string()) Require(json::parse(text) == value, "GetJson", key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;  // the bad documents are reported; keep the fuzzer's output clean
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const auto values = RemoteConfigValues::Parse(text, problem);
  if (values) {
    // The throwing parse: text that RemoteConfigValues accepts but that is not JSON ends the run
    // here.
    const json document = json::parse(text);
    // {"configs":{"a":1}} gives {"a":1}, while {"a":1} and {"configs":5} are taken whole. The
    // contains test must come first, as the const operator[] requires the key to exist.
    const auto configs = document.contains("configs") && document["configs"].is_object()
                             ? document["configs"]
                             : document;
    CheckGetters(*values, configs);
    std::string again;
    const auto cached = RemoteConfigValues::Parse(values->ToDocument(), again);
    Require(cached.has_value(), "the cache form does not parse", again);
    Require(cached->ConfigJson() == values->ConfigJson(), "the cache form changed the values", "");
    Require(cached->AssignmentId() == values->AssignmentId() &&
                cached->EnvironmentId() == values->EnvironmentId(),
            "the cache form changed the ids", "");
  } else {
    Require(!problem.empty(), "refused without saying why", "");
  }
  return 0;
}
