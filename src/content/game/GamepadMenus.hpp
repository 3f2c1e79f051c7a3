#pragma once
// The menus with a gamepad in hand, and hints that follow the device the player last used.
//
// GamepadMenuFocus: outside play (the lobby, the result panels, the pause and settings panels)
// one of the buttons on screen carries a gold frame while the pad is the last device used; the
// d-pad or the left stick moves the frame to the nearest button that way, and A presses it as a
// click would. During play the frame hides: the d-pad turns the towers then. Buttons covered by
// a panel over them, switched off or faded out cannot take the frame.
//
// DeviceHint: a label whose text is the hint for the pointer (the text it was built with), the
// keys or the pad, whichever the player touched last.
#include <vector>

#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/input/GamepadSystem.hpp"
#include "engine/render/Rect.hpp"

namespace engine {
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace content::game {

enum class PlayerDevice { Pointer, Keyboard, Gamepad };

// The device used this frame, if any (the pad first, then the keys, then a pointer).
bool DeviceUsedThisFrame(PlayerDevice& device);

class GamepadMenuFocus : public engine::Component {
 public:
  // The frame drawn round the focused button; the component moves it over the button each frame.
  engine::Ref<engine::ui::Image> frame;

  engine::ui::Button* Focused() const { return focused_.Get(); }
  PlayerDevice LastDevice() const { return lastDevice_; }

  void Awake() override;
  void Update() override;

 private:
  struct Candidate {
    engine::ui::Button* button;
    engine::Rect rect;
  };
  // The buttons a click could reach now.
  void CollectCandidates();
  void FocusDefault();
  void MoveFocus(engine::Vec2 direction);
  void PlaceFrame();
  bool FocusUsable() const;

  engine::Ref<engine::ui::Button> focused_;
  std::vector<Candidate> candidates_;
  PlayerDevice lastDevice_ = PlayerDevice::Pointer;
  int framesSinceLook_ = 0;
};

class DeviceHint : public engine::Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  void Show(PlayerDevice used);
  engine::Ref<engine::ui::Text> label_;
  PlayerDevice shown_ = PlayerDevice::Pointer;
  int shownGeneration_ = -1;  // the language a keys or pad text was written in
};

// The frame over the focused button, built as the last child of the canvas root so it is drawn
// over every panel, and the focus component that moves it.
GamepadMenuFocus& AddGamepadMenuFocus(engine::Transform& canvasRoot);

}  // namespace content::game
