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

  // Levels past the authored ones are replayed late authored levels (the level database's
  // replayLastLevels) and keep getting a little harder and better paid: a wall's hit points and
  // coin limit grow by a fortieth for every level past the last authored one. The level
  // number itself is not added: it would make the first replayed level several times as hard,
  // and pay as much, as the late level it replays.
  static constexpr double GrowthPerLevel = 1.0 / 40.0;
  static long long BeyondAuthored(long long value, int level, int authored);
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
