#pragma once
// The developer shortcuts (coins on A, the boss fight on S, and any added beside them) work in
// a debug build, or in any build started with --dev. A player's release build ignores them.
namespace vs {

class VSDeveloperKeys {
 public:
  // Whether a developer key may act now.
  static bool Enabled();
  // --dev switches them on; tests switch them off to play as a release build. The choice
  // lasts until the engine ends, then the build's own default is back.
  static void SetEnabled(bool enabled);
};

}  // namespace vs
