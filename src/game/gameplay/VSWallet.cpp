#include "game/gameplay/VSWallet.hpp"

#include <climits>
#include <cmath>
#include <limits>

#include "engine/KeyValueStore.hpp"

namespace vs {

int VSWallet::ClampToInt(long double v) {
  if (!(v == v)) return 0;  // NaN
  if (v >= static_cast<long double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (v <= static_cast<long double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int VSWallet::ClampToInt(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

int VSWallet::SaturatingAdd(int a, int b) {
  return ClampToInt(static_cast<long long>(a) + static_cast<long long>(b));
}

int VSWallet::WinBonus(float scoreLevel, int countCoinsFromLevel) {
  return ClampToInt(std::trunc(static_cast<long double>(scoreLevel) * countCoinsFromLevel));
}

void VSWallet::Add(int coin) { coins_ = SaturatingAdd(coins_, coin); }

bool VSWallet::Take(int coin) {
  if (coins_ < coin) return false;
  coins_ = ClampToInt(static_cast<long long>(coins_) - static_cast<long long>(coin));
  return true;
}

int VSWallet::CountCoinsFromLevel() const {
  if (coins_ <= 0) return 0;
  return ClampToInt(static_cast<long long>(coins_) - static_cast<long long>(lastCountCoins_));
}

void VSWallet::Save(engine::KeyValueStore& store) const {
  // Both or neither: a level stored without the coins it paid is a torn save.
  engine::KeyValueStore::Batch batch(store);
  store.SaveInt(CoinsKey, coins_);
  store.SaveInt(LevelKey, level_);
  batch.Commit();  // a failure is logged by the store
}

void VSWallet::Load(engine::KeyValueStore& store) {
  // Neither can be below nothing; a stored one that is, is refused and left for a look.
  coins_ = store.LoadInt(CoinsKey, 0, 0, INT_MAX);
  level_ = store.LoadInt(LevelKey, 0, 0, INT_MAX);
}

}  // namespace vs
