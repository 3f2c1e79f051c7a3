#pragma once
// "2DVector": four buttons (up, down, left, right) make a direction, normalised so a diagonal
// is as long as a straight push.
#include "engine/input/actions/InputBindingComposite.hpp"

namespace engine::input {

class Vector2Composite : public InputBindingComposite {
 public:
  int up = 0;
  int down = 0;
  int left = 0;
  int right = 0;

  std::vector<std::pair<std::string_view, int*>> Parts() override {
    return {{"up", &up}, {"down", &down}, {"left", &left}, {"right", &right}};
  }
  CompositeValue ReadValue(const InputBindingCompositeContext& context) override {
    return Direction(context);
  }
  float EvaluateMagnitude(const InputBindingCompositeContext& context) override {
    return Direction(context).Length();
  }

 private:
  Vec2 Direction(const InputBindingCompositeContext& context) const;
};

}  // namespace engine::input
