#pragma once
// What counts as a tap in the end-of-level fights (the boss fight and the duel): a press of
// the pointer, Space or a lane key (1, 2, 3), or a gamepad's lane button or A. A player who
// plays with keys or a pad taps the fights the same way.
namespace vs {

class VSFightTap {
 public:
  // Something went down this frame.
  static bool WentDown();
};

}  // namespace vs
