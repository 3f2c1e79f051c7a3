#pragma once
// Merging dictionaries and walking sequences. Works on any map with find, insert_or_assign and
// try_emplace (std::map, std::unordered_map).
#include <stdexcept>

namespace tovu {

class LmCollectHelper {
 public:
  // Every entry of dicToAdd is set in dic, replacing what was there.
  template <class Dic, class Other>
  static void AddRangeOverride(Dic& dic, const Other& dicToAdd) {
    for (const auto& [key, value] : dicToAdd) dic.insert_or_assign(key, value);
  }
  // Only the keys dic lacks are added; the others keep their values.
  template <class Dic, class Other>
  static void AddRangeNewOnly(Dic& dic, const Other& dicToAdd) {
    for (const auto& [key, value] : dicToAdd) dic.try_emplace(key, value);
  }
  // Every entry is added; a key already present throws std::invalid_argument, the entries
  // before it staying added.
  template <class Dic, class Other>
  static void AddRange(Dic& dic, const Other& dicToAdd) {
    for (const auto& [key, value] : dicToAdd)
      if (!dic.try_emplace(key, value).second)
        throw std::invalid_argument("An item with the same key has already been added.");
  }
  // Whether ANY of keys is in dic (not all of them): stops at the first one found. False for
  // no keys.
  template <class Dic, class Keys>
  static bool ContainsKeys(const Dic& dic, const Keys& keys) {
    for (const auto& key : keys)
      if (dic.find(key) != dic.end()) return true;
    return false;
  }
  template <class Source, class Action>
  static void ForEach(Source&& source, Action&& action) {
    for (auto&& element : source) action(element);
  }
  // Calls func on the elements in order until it answers true.
  template <class Source, class Func>
  static void ForEachOrBreak(Source&& source, Func&& func) {
    for (auto&& element : source)
      if (func(element)) return;
  }
};

}  // namespace tovu
