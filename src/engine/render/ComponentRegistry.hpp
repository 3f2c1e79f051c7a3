#pragma once
// Live lists of one kind of component (renderers, cameras, canvases...) so the renderer never
// searches the scenes. A component joins when constructed and leaves when destroyed; whoever
// reads the list checks IsActiveAndEnabled itself. Order is creation order.
#include <algorithm>  // IWYU pragma: keep (std::find in a template iwyu never instantiates)
#include <vector>

namespace engine {

template <class T>
class ComponentRegistry {
 public:
  static void Add(T* item) { List().push_back(item); }
  static void Remove(T* item) {
    auto& l = List();
    auto it = std::find(l.begin(), l.end(), item);
    if (it != l.end()) l.erase(it);
  }
  static const std::vector<T*>& Items() { return List(); }

 private:
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace engine
