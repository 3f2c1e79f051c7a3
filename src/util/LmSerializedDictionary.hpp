#pragma once
// A dictionary that is stored as two parallel lists, keys and values (entry i of keyData goes
// with entry i of valueData). Before it is written the lists are refilled from the dictionary;
// after it is read the dictionary is refilled from the lists, pair by pair up to the shorter
// list, a later duplicate key replacing an earlier one. Derive a named type per key and value.
#include <algorithm>  // IWYU pragma: keep (std::min in a template)
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>  // IWYU pragma: keep (std::move in a template)
#include <vector>

#include "engine/JsonText.hpp"

namespace tovu {

template <class K, class V>
class LmSerializedDictionary {
 public:
  std::map<K, V> dictionary;
  std::vector<K> keyData;
  std::vector<V> valueData;

  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : dictionary) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }
  void OnAfterDeserialize() {
    dictionary.clear();
    const std::size_t count = std::min(keyData.size(), valueData.size());
    for (std::size_t i = 0; i < count; ++i) dictionary.insert_or_assign(keyData[i], valueData[i]);
  }

  // The stored form: {"keyData": [...], "valueData": [...]}.
  std::string ToJson() {
    OnBeforeSerialize();
    nlohmann::json j{{"keyData", keyData}, {"valueData", valueData}};
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  // Reads the stored form; on anything else false, with what was wrong in error and the
  // dictionary as it was.
  bool FromJson(std::string_view text, std::string& error) {
    std::vector<K> keys;
    std::vector<V> values;
    try {
      std::string problem;
      const std::optional<nlohmann::json> parsed = engine::json::ParseText(text, problem);
      if (!parsed) throw std::runtime_error(problem);
      const nlohmann::json& j = *parsed;
      if (!j.is_object()) throw std::runtime_error("expected an object");
      ReadList(j, "keyData", keys);
      ReadList(j, "valueData", values);
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
    keyData = std::move(keys);
    valueData = std::move(values);
    OnAfterDeserialize();
    return true;
  }

 private:
  template <class T>
  static void ReadList(const nlohmann::json& j, const char* field, std::vector<T>& out) {
    auto it = j.find(field);
    if (it == j.end()) return;  // a list never written is empty
    if (!it->is_array())
      throw std::runtime_error(std::string("\"") + field + "\": expected an array");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& item = (*it)[i];
      try {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
          // Whole numbers only, within T: a fraction or a huge number is no entry.
          if (!item.is_number_integer() ||
              (item.is_number_unsigned()
                   ? item.get<std::uint64_t>() >
                         static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                   : (item.get<std::int64_t>() <
                          static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                      (item.get<std::int64_t>() > 0 &&
                       static_cast<std::uint64_t>(item.get<std::int64_t>()) >
                           static_cast<std::uint64_t>(std::numeric_limits<T>::max())))))
            throw std::runtime_error(std::string("\"") + field + "\"[" + std::to_string(i) +
                                     "]: expected a whole number from " +
                                     std::to_string(std::numeric_limits<T>::min()) + " to " +
                                     std::to_string(std::numeric_limits<T>::max()));
        }
        out.push_back(item.template get<T>());
      } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("\"") + field + "\"[" + std::to_string(i) +
                                 "]: " + e.what());
      }
    }
  }
};

}  // namespace tovu
