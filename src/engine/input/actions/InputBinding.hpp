#pragma once
// One binding of an action: a control path, or a composite (path = the composite's type name)
// followed by its parts (name = the part). Bindings belong to groups ("Mouse;Pen"), which is
// how control schemes and binding masks pick them.
//
// The same record serves as a mask: every non-empty field must match. A group mask passes a
// binding that shares at least one group with it; a mask of only separators (";") passes none.
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

struct InputBinding {
  std::string name;
  std::string id;
  std::string path;
  std::string interactions;
  std::string processors;
  std::string groups;
  std::string action;  // the action's name within its map
  bool isComposite = false;
  bool isPartOfComposite = false;

  static constexpr char kSeparator = ';';

  // Groups left empty in the list are skipped.
  static InputBinding MaskByGroup(std::string_view group);
  static InputBinding MaskByGroups(const std::vector<std::string>& groups);

  // The binding's groups, empty names dropped.
  std::vector<std::string> GroupList() const;
  bool HasGroup(std::string_view group) const;
  bool Matches(const InputBinding& mask) const;
  // A composite's type name without its parameters: "2DVector(mode=2)" → "2DVector".
  std::string CompositeTypeName() const;
};

}  // namespace engine::input
