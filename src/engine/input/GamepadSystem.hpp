#pragma once
// Game controllers, hot-plugged: the platform reports what pads do as GamepadEvents (a pad
// plugged in while the game runs, one pulled out). Every attached pad reads as one gamepad (a
// button any of them holds is held), which is all a one-player game needs.
//
// Like the input system, events queue up and are applied at the start of the next frame: the
// "this frame" flags are cleared, then each queued event updates the state and joins the
// frame's list, in arrival order. The left stick also reads as four directions, with a little
// slack so a stick resting near the edge of the threshold does not flicker; the d-pad and the
// stick together answer GetDirection. Tests and the bot inject events through the same queue.
#include <array>
#include <bitset>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/input/Gamepad.hpp"

namespace engine {

enum class GamepadDirection : std::uint8_t { Up, Down, Left, Right };
inline constexpr int kGamepadDirectionCount = 4;

class GamepadSystem : public EngineSystem {
 public:
  // The stick counts as a direction past this share of its travel, and until it comes back
  // under the release share.
  static constexpr float kStickPress = 0.5f;
  static constexpr float kStickRelease = 0.3f;

  GamepadSystem();
  ~GamepadSystem() override;
  GamepadSystem(const GamepadSystem&) = delete;
  GamepadSystem& operator=(const GamepadSystem&) = delete;

  // The running engine's gamepad system, or null.
  static GamepadSystem* Current();

  void BeginFrame() override;

  // ---- real events ----------------------------------------------------------------------
  // What the platform's pads report; may be called off the main thread.
  void HandleEvent(const GamepadEvent& e);
  // Pads the platform found attached when it opened them: counted, with no event.
  void SetAttachedAtStart(int count) { connected_ = count; }

  // ---- synthetic events (tests, the bot) ------------------------------------------------
  void InjectButton(GamepadButton button, bool down);
  void InjectAxis(GamepadAxis axis, float value);
  // A pad plugged in or pulled out.
  void InjectConnection(bool connected);

  // ---- state --------------------------------------------------------------------------------
  bool GetButton(GamepadButton button) const { return Bit(held_, button); }
  bool GetButtonDown(GamepadButton button) const { return Bit(wentDown_, button); }
  bool GetButtonUp(GamepadButton button) const { return Bit(wentUp_, button); }
  // The d-pad or the left stick points this way; it started to this frame.
  bool GetDirection(GamepadDirection d) const { return directionHeld_[Index(d)]; }
  bool GetDirectionDown(GamepadDirection d) const { return directionDown_[Index(d)]; }
  float Axis(GamepadAxis axis) const;
  // Pads attached now.
  int ConnectedCount() const { return connected_; }
  // Something was pressed or pushed this frame (not a stick drifting near its centre): the
  // player has the pad in hand.
  bool UsedThisFrame() const { return usedThisFrame_; }
  // What this frame's BeginFrame applied, in order.
  const std::vector<GamepadEvent>& FrameEvents() const { return frameEvents_; }
  Event<bool> connectionChanged;  // true: a pad came, false: one went

 private:
  using Bits = std::bitset<kGamepadButtonCount>;
  static bool Valid(GamepadButton b) {
    return static_cast<int>(b) >= 0 && static_cast<int>(b) < kGamepadButtonCount;
  }
  static bool Bit(const Bits& bits, GamepadButton b) {
    return Valid(b) && bits.test(static_cast<std::size_t>(b));
  }
  static std::size_t Index(GamepadDirection d) { return static_cast<std::size_t>(d); }
  void Queue(const GamepadEvent& e);
  void Apply(const GamepadEvent& e);
  void UpdateDirections();

  std::mutex queueMutex_;  // a platform may report pads off the main thread
  std::vector<GamepadEvent> queue_;
  std::vector<GamepadEvent> applying_;
  std::vector<GamepadEvent> frameEvents_;

  Bits held_, wentDown_, wentUp_;
  std::array<float, kGamepadAxisCount> axes_{};
  std::array<bool, kGamepadDirectionCount> stickHeld_{};
  std::array<bool, kGamepadDirectionCount> directionHeld_{};
  std::array<bool, kGamepadDirectionCount> directionDown_{};
  int connected_ = 0;
  bool usedThisFrame_ = false;
};

}  // namespace engine
