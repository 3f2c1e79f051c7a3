#pragma once
// A two-level dictionary: T1 to (T2 to T3).
#include <map>

namespace tovu {

template <class T1, class T2, class T3>
class LmMultiKeyDictionary {
 public:
  using Inner = std::map<T2, T3>;

  // The inner dictionary of key1, made empty and kept when there is none yet.
  Inner& operator[](const T1& key1) { return data_[key1]; }
  // Whether key1 has an inner dictionary holding key2.
  bool ContainsKey(const T1& key1, const T2& key2) const {
    auto it = data_.find(key1);
    return it != data_.end() && it->second.find(key2) != it->second.end();
  }
  bool ContainsKey(const T1& key1) const { return data_.find(key1) != data_.end(); }
  std::size_t Count() const { return data_.size(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }

 private:
  std::map<T1, Inner> data_;
};

}  // namespace tovu
