#pragma once
// The player's coins and level number, and their place in the store: "VS_Coins" and "VS_Level",
// saved together in one batch so a level is never stored without the coins it paid. Sums
// saturate at the 32-bit limits instead of wrapping.
#include <string_view>

namespace engine {
class KeyValueStore;
}

namespace vs {

class VSWallet {
 public:
  static constexpr std::string_view CoinsKey = "VS_Coins";
  static constexpr std::string_view LevelKey = "VS_Level";

  int Coins() const { return coins_; }
  void SetCoins(int value) { coins_ = value; }
  // Adds, saturating.
  void Add(int coin);
  // Takes the amount when the balance covers it.
  bool Take(int coin);

  // The balance when the level in play started, and what has been gathered since (0 while the
  // balance is 0 or less).
  int LastCountCoins() const { return lastCountCoins_; }
  void MarkLevelStart() { lastCountCoins_ = coins_; }
  int CountCoinsFromLevel() const;

  // Levels won so far; also the index of the next level in the database.
  int Level() const { return level_; }
  void SetLevel(int value) { level_ = value; }
  void LevelWon() { level_ += 1; }

  // Both in one batch; a failure is logged by the store.
  void Save(engine::KeyValueStore& store) const;
  // What the store holds (0 for what it does not).
  void Load(engine::KeyValueStore& store);

  // a + b kept within the 32-bit range.
  static int SaturatingAdd(int a, int b);
  // The coins a won level adds: scoreLevel x the level's coins, truncated (saturating).
  static int WinBonus(float scoreLevel, int countCoinsFromLevel);
  // A wide value brought into the 32-bit range (NaN as 0).
  static int ClampToInt(long double v);
  static int ClampToInt(long long v);

 private:
  int lastCountCoins_ = 0;
  int coins_ = 0;
  int level_ = 0;
};

}  // namespace vs
