#include "input/PointerInputComposite.hpp"

#include "engine/input/actions/InputCompositeRegistry.hpp"

namespace tovu {

void PointerInputComposite::Register() {
  engine::input::InputCompositeRegistry::Register<PointerInputComposite>(kName);
}

std::vector<std::pair<std::string_view, int*>> PointerInputComposite::Parts() {
  return {{"contact", &contact},   {"inputId", &inputId}, {"position", &position},
          {"pressure", &pressure}, {"radius", &radius},   {"tilt", &tilt},
          {"twist", &twist}};
}

PointerInput PointerInputComposite::Read(
    const engine::input::InputBindingCompositeContext& context) const {
  PointerInput out;
  out.Contact = context.ReadValueAsButton(contact);
  out.InputId = context.ReadInt(inputId);
  float pressureValue = context.ReadFloat(pressure);
  engine::Vec2 radiusValue = context.ReadVector2(radius);
  // Kept only from a length of 1e-5 up, because the test below compares the squared length with
  // 1e-10.
  engine::Vec2 tiltValue = context.ReadVector2(tilt);
  out.Position = context.ReadVector2(position);
  float twistValue = context.ReadFloat(twist);
  // Devices report zeros for what they lack: leave those fields out.
  if (tiltValue.SqrLength() >= 1e-10f) out.Tilt = tiltValue;
  if (pressureValue > 0) out.Pressure = pressureValue;
  if (radiusValue.SqrLength() > 0) out.Radius = radiusValue;
  if (twistValue > 0) out.Twist = twistValue;
  return out;
}

engine::input::CompositeValue PointerInputComposite::ReadValue(
    const engine::input::InputBindingCompositeContext& context) {
  return Read(context);
}

float PointerInputComposite::EvaluateMagnitude(
    const engine::input::InputBindingCompositeContext& context) {
  return context.ReadValueAsButton(contact) ? 1.0f : 0.0f;
}

}  // namespace tovu
