#pragma once
// A binding that makes one value out of several controls (the four keys of a direction pad,
// the button, position and pressure of a pointer). Each part field holds the part's number,
// which the action map fills in when it resolves the bindings (0: the part is not bound);
// reads go through the context, which knows the controls of every part.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/actions/InputControl.hpp"
#include "engine/input/actions/InputValue.hpp"

namespace engine::input {

class InputBindingCompositeContext {
 public:
  // parts[n - 1]: the controls bound to part n. Controls on `device` are preferred, so a
  // composite spanning mouse and pen reads the parts of whichever moved; among the rest the most
  // actuated one wins. At rest every control reads its rest value (buttons up, positions kept).
  InputBindingCompositeContext(const std::vector<std::vector<InputControl*>>& parts,
                               const InputDevice* device, bool atRest)
      : parts_(&parts), device_(device), atRest_(atRest) {}

  // Zero for an unbound part.
  ControlValue Read(int part) const;
  float ReadFloat(int part) const { return Read(part).AsFloat(); }
  int ReadInt(int part) const { return Read(part).AsInt(); }
  Vec2 ReadVector2(int part) const { return Read(part).AsVector2(); }
  bool ReadValueAsButton(int part) const {
    return Read(part).Magnitude() >= InputControl::kPressPoint;
  }
  float EvaluateMagnitude(int part) const { return Read(part).Magnitude(); }

 private:
  const std::vector<std::vector<InputControl*>>* parts_;
  const InputDevice* device_;
  bool atRest_;
};

class InputBindingComposite {
 public:
  virtual ~InputBindingComposite() = default;
  // The part fields by part name, as bindings name the parts.
  virtual std::vector<std::pair<std::string_view, int*>> Parts() = 0;
  // The composite's value; actions hand it out through ReadValue<T> with T its value type.
  virtual CompositeValue ReadValue(const InputBindingCompositeContext& context) = 0;
  // Above 0 the composite actuates Value and Button actions.
  virtual float EvaluateMagnitude(const InputBindingCompositeContext& context) = 0;
};

}  // namespace engine::input
