#pragma once
// The binding composite that makes a PointerInput out of up to seven controls of one pointer
// (contact, id, position, pressure, radius, tilt, twist). Registered as "PointerInput".
#include "engine/input/actions/InputBindingComposite.hpp"
#include "input/PointerInput.hpp"

namespace tovu {

class PointerInputComposite : public engine::input::InputBindingComposite {
 public:
  static constexpr const char* kName = "PointerInput";

  // Part numbers, filled in by the action map.
  int contact = 0;
  int inputId = 0;
  int position = 0;
  int pressure = 0;
  int radius = 0;
  int tilt = 0;
  int twist = 0;

  // Safe to call more than once.
  static void Register();

  std::vector<std::pair<std::string_view, int*>> Parts() override;
  engine::input::CompositeValue ReadValue(
      const engine::input::InputBindingCompositeContext& context) override;
  // A pointer counts as actuated while it touches.
  float EvaluateMagnitude(const engine::input::InputBindingCompositeContext& context) override;

  PointerInput Read(const engine::input::InputBindingCompositeContext& context) const;
};

}  // namespace tovu
