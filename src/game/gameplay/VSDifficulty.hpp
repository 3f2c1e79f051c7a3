#pragma once
// How hard a level plays: after each level lost in a row the walls of that level come out with
// fewer hit points, so a level that stops a player eases until it is beaten (a sixth off per
// loss, never below two fifths of the authored strength). Winning a level, or moving to another
// one, starts the count again.
namespace vs {

class VSDifficulty {
 public:
  static constexpr float EasePerLoss = 1.0f / 6.0f;
  static constexpr float LowestShare = 0.4f;

  // Levels past the authored ones keep getting harder: a wall adds the level number to its hit
  // points, and the sum grows by a further fortieth for every level past the last authored one.
  static constexpr double GrowthPerLevel = 1.0 / 40.0;
  static long long BeyondAuthoredHeals(long long heals, int level, int authored);
  // A wall's coin limit there grows by the same fortieth a level, without the level number
  // added: replayed late levels then pay what they paid when authored, a little more each
  // level, rather than several times as much.
  static long long BeyondAuthoredCoins(long long coins, int level, int authored);
  // An authored level's hit-point factor; replayed past the authored levels its spikes are
  // flattened to this (the growth above takes over).
  static constexpr int MaxFactorBeyondAuthored = 6;
  static int HealsFactor(int factorHeals, int level, int authored);

  // The share of a wall's hit points left after that many losses in a row.
  static float HealsShare(int lossesInARow);
  // A wall's hit points with the easing applied (at least 1).
  static int EasedHeals(int heals, int lossesInARow);

  // Tells it a level's result (level: the manager's level count at the time).
  void LevelLost(int level);
  void LevelWon();
  int LossesInARow(int level) const { return level == level_ ? losses_ : 0; }

 private:
  int level_ = -1;
  int losses_ = 0;
};

}  // namespace vs
