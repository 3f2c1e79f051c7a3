#pragma once
// The two pauses of play: the player's pause (the pause panel, Esc, focus lost), which stops the
// game's clock and the tank input, and the gameplay hold (a tutorial card), which freezes the
// level's objects and the spawner but not the clock.
namespace vs {

class Level;
class VSPlayerTankInputSystem;

class VSPause {
 public:
  bool IsPaused() const { return paused_; }
  // The flag, the tank input (off while paused) and the time scale (0 while paused).
  void SetPaused(bool value, VSPlayerTankInputSystem* mapping);
  bool IsGamePlayHeld() const { return gamePlayHeld_; }
  // The level in play, when there is one, freezes or goes on with it.
  void SetGamePlayHeld(bool value, Level* level);
  // The tank input mapping on or off (nothing without one).
  static void SetInputEnabled(VSPlayerTankInputSystem* mapping, bool value);

 private:
  bool paused_ = false;
  bool gamePlayHeld_ = false;
};

}  // namespace vs
