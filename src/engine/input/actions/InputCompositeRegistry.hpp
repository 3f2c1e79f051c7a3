#pragma once
// Composite types by the name bindings give them ("2DVector", "PointerInput"). "2DVector" is
// always there; others register at start-up. Registering a name again replaces the type.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/actions/InputBindingComposite.hpp"

namespace engine::input {

class InputCompositeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<InputBindingComposite>()>;

  static void Register(std::string name, Factory factory);
  template <class T>
  static void Register(std::string name) {
    Register(std::move(name), [] { return std::make_unique<T>(); });
  }
  static bool Has(std::string_view name);
  // Null for an unknown name.
  static std::unique_ptr<InputBindingComposite> Create(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace engine::input
