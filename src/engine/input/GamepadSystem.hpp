#pragma once
// Game controllers through SDL's game controller API, hot-plugged: a pad plugged in while the
// game runs is opened, one pulled out is let go. Every attached pad reads as one gamepad (a
// button any of them holds is held), which is all a one-player game needs.
//
// Like the input system, events queue up and are applied at the start of the next frame: the
// "this frame" flags are cleared, then each queued event updates the state and joins the
// frame's list, in arrival order. The left stick also reads as four directions, with a little
// slack so a stick resting near the edge of the threshold does not flicker; the d-pad and the
// stick together answer GetDirection. Tests and the bot inject events through the same queue,
// and nothing here needs SDL to be initialised unless the pads are opened (a windowed run).
#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Engine.hpp"

namespace engine {

struct GamepadEvent {
  enum class Kind : std::uint8_t { Button, Axis, Connected, Disconnected };
  Kind kind = Kind::Button;
  SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
  bool down = false;
  SDL_GameControllerAxis axis = SDL_CONTROLLER_AXIS_INVALID;
  float value = 0;  // an axis: -1..1 (sticks: right and down are positive, as SDL has them)
};

enum class GamepadDirection : std::uint8_t { Up, Down, Left, Right };
inline constexpr int kGamepadDirectionCount = 4;

class GamepadSystem : public EngineSystem {
 public:
  // The stick counts as a direction past this share of its travel, and until it comes back
  // under the release share.
  static constexpr float kStickPress = 0.5f;
  static constexpr float kStickRelease = 0.3f;

  // openPads: bring SDL's controller subsystem up and open the pads (a windowed run); without
  // it only injected events arrive (headless runs and tests never touch the subsystem).
  explicit GamepadSystem(bool openPads);
  ~GamepadSystem() override;
  GamepadSystem(const GamepadSystem&) = delete;
  GamepadSystem& operator=(const GamepadSystem&) = delete;

  // The running engine's gamepad system, or null.
  static GamepadSystem* Current();

  void BeginFrame() override;

  // ---- synthetic events (tests, the bot) ------------------------------------------------
  void InjectButton(SDL_GameControllerButton button, bool down);
  void InjectAxis(SDL_GameControllerAxis axis, float value);
  // A pad plugged in or pulled out.
  void InjectConnection(bool connected);

  // ---- state --------------------------------------------------------------------------------
  bool GetButton(SDL_GameControllerButton button) const { return Bit(held_, button); }
  bool GetButtonDown(SDL_GameControllerButton button) const { return Bit(wentDown_, button); }
  bool GetButtonUp(SDL_GameControllerButton button) const { return Bit(wentUp_, button); }
  // The d-pad or the left stick points this way; it started to this frame.
  bool GetDirection(GamepadDirection d) const { return directionHeld_[Index(d)]; }
  bool GetDirectionDown(GamepadDirection d) const { return directionDown_[Index(d)]; }
  float Axis(SDL_GameControllerAxis axis) const;
  // Pads attached now.
  int ConnectedCount() const { return connected_; }
  // Something was pressed or pushed this frame (not a stick drifting near its centre): the
  // player has the pad in hand.
  bool UsedThisFrame() const { return usedThisFrame_; }
  // What this frame's BeginFrame applied, in order.
  const std::vector<GamepadEvent>& FrameEvents() const { return frameEvents_; }
  Event<bool> connectionChanged;  // true: a pad came, false: one went

  // The names of the pads open now (windowed runs).
  std::vector<std::string> PadNames() const;

 private:
  using Bits = std::bitset<SDL_CONTROLLER_BUTTON_MAX>;
  static bool Bit(const Bits& bits, SDL_GameControllerButton b) {
    return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX && bits.test(static_cast<std::size_t>(b));
  }
  static std::size_t Index(GamepadDirection d) { return static_cast<std::size_t>(d); }
  static int WatchSdl(void* self, SDL_Event* e);
  void Queue(const GamepadEvent& e);
  void Apply(const GamepadEvent& e);
  void UpdateDirections();
  void OpenPad(int deviceIndex);
  void ClosePad(SDL_JoystickID instance);

  bool openPads_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;

  std::mutex queueMutex_;  // SDL may hand events to the watch off the main thread
  std::vector<GamepadEvent> queue_;
  std::vector<GamepadEvent> applying_;
  std::vector<GamepadEvent> frameEvents_;

  Bits held_, wentDown_, wentUp_;
  std::array<float, SDL_CONTROLLER_AXIS_MAX> axes_{};
  std::array<bool, kGamepadDirectionCount> stickHeld_{};
  std::array<bool, kGamepadDirectionCount> directionHeld_{};
  std::array<bool, kGamepadDirectionCount> directionDown_{};
  int connected_ = 0;
  bool usedThisFrame_ = false;
};

}  // namespace engine
