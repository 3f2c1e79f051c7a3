#pragma once
// A two-state button: its icon shows on or off, and every set raises OnValueChanged.
#include <memory>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Ref.hpp"

namespace engine::ui {
class Image;
class Sprite;
}  // namespace engine::ui

namespace vs {

class VSUIToggle : public engine::Component {
 public:
  class MyIntEvent : public engine::Event<bool> {};

  engine::Ref<engine::ui::Image> thisIcons;
  std::shared_ptr<engine::ui::Sprite> imageOnToggle;
  std::shared_ptr<engine::ui::Sprite> imageOffToggle;
  MyIntEvent OnValueChanged;

  bool CurrentState() const { return _currentState; }
  // Also raises OnValueChanged when the value does not change.
  void SetCurrentState(bool value);
  void Click();

 private:
  bool _currentState = false;
};

}  // namespace vs
