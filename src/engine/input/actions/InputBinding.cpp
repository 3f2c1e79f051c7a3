/*
 * Uses one type both for bindings and for the masks that select them. In a mask an empty field
 * sets no condition, and Matches requires every filled field to agree. Groups are kept as one
 * separated string, built by MaskByGroups and taken apart by GroupList.
 */
#include "engine/input/actions/InputBinding.hpp"

#include <algorithm>

#include "engine/input/actions/InputControlPath.hpp"

namespace engine::input {

InputBinding InputBinding::MaskByGroup(std::string_view group) {
  return MaskByGroups({std::string(group)});
}

InputBinding InputBinding::MaskByGroups(const std::vector<std::string>& groups) {
  InputBinding mask;
  for (const auto& g : groups) {
    if (g.empty()) continue;
    if (!mask.groups.empty()) mask.groups += kSeparator;
    mask.groups += g;
  }
  // An empty groups field would set no condition at all. A lone separator is not empty yet splits
  // into no groups, so none_of in Matches is true and the binding is refused.
  if (mask.groups.empty())
    mask.groups = std::string(1, kSeparator);  // no group wanted: nothing passes
  return mask;
}

std::vector<std::string> InputBinding::GroupList() const {
  std::vector<std::string> out;
  for (auto& g : InputControlPath::Split(groups, kSeparator))
    if (!g.empty()) out.push_back(g);
  return out;
}

bool InputBinding::HasGroup(std::string_view group) const {
  auto list = GroupList();
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& g) { return InputControlPath::EqualNoCase(g, group); });
}

// Ids must match exactly, other text ignores case, and one shared group is enough. Paths are
// compared as text, not as control patterns.
bool InputBinding::Matches(const InputBinding& mask) const {
  if (!mask.name.empty() && !InputControlPath::EqualNoCase(mask.name, name)) return false;
  if (!mask.id.empty() && mask.id != id) return false;
  if (!mask.path.empty() && !InputControlPath::EqualNoCase(mask.path, path)) return false;
  if (!mask.action.empty() && !InputControlPath::EqualNoCase(mask.action, action)) return false;
  if (!mask.groups.empty()) {
    auto wanted = mask.GroupList();
    if (std::none_of(wanted.begin(), wanted.end(),
                     [&](const std::string& g) { return HasGroup(g); }))
      return false;
  }
  return true;
}

// Cuts off any arguments, so Name(x=1) gives Name.
std::string InputBinding::CompositeTypeName() const {
  auto paren = path.find('(');
  return paren == std::string::npos ? path : path.substr(0, paren);
}

}  // namespace engine::input
