/*
 * Maps composite type names to factories in one process-wide table that is created on first use,
 * so registration can run as early as static initialisation. Lookups ignore case.
 */
#include "engine/input/actions/InputCompositeRegistry.hpp"

#include <cctype>
#include <map>

#include "engine/input/actions/Vector2Composite.hpp"

namespace engine::input {

namespace {
// Orders names as if lower-cased, with a prefix before the longer name, so "2dvector" and
// "2DVector" are one key. is_transparent lets find take a string_view without building a string.
struct NoCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      char x = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
      char y = static_cast<char>(std::tolower(static_cast<unsigned char>(b[i])));
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

// Composite types are code, not run state: the table outlives engines.
std::map<std::string, InputCompositeRegistry::Factory, NoCase>& Table() {
  static std::map<std::string, InputCompositeRegistry::Factory, NoCase> table{
      {"2DVector", [] { return std::make_unique<Vector2Composite>(); }}};
  return table;
}
}  // namespace

// Assigning through operator[] keeps the first spelling of the key: registering "2dvector" swaps
// the factory, but Names() still lists "2DVector".
void InputCompositeRegistry::Register(std::string name, Factory factory) {
  Table()[std::move(name)] = std::move(factory);
}

bool InputCompositeRegistry::Has(std::string_view name) {
  return Table().find(name) != Table().end();
}

std::unique_ptr<InputBindingComposite> InputCompositeRegistry::Create(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

std::vector<std::string> InputCompositeRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, factory] : Table()) out.push_back(name);
  return out;
}

}  // namespace engine::input
