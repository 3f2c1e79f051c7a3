#include "game/gameplay/VSDifficulty.hpp"

#include <algorithm>
#include <cmath>

namespace vs {

float VSDifficulty::HealsShare(int lossesInARow) {
  // Two losses leave about 0.67; four would leave 0.33, so the floor gives 0.4.
  return std::max(LowestShare, 1.0f - EasePerLoss * static_cast<float>(std::max(lossesInARow, 0)));
}

int VSDifficulty::EasedHeals(int heals, int lossesInARow) {
  if (lossesInARow <= 0 || heals <= 1) return heals;
  // A hair under the product first: 30 x 0.4 in floats must stay 12.
  const double eased = std::ceil(static_cast<double>(heals) * HealsShare(lossesInARow) - 1e-4);
  return std::max(1, static_cast<int>(eased));
}

long long VSDifficulty::BeyondAuthored(long long value, int level, int authored) {
  if (level <= authored) return value;
  const double past = static_cast<double>(level) - static_cast<double>(authored);
  const double grown = static_cast<double>(value) * (1.0 + past * GrowthPerLevel);
  // Kept well inside the range the caller clamps from.
  return grown > 1e12 ? 1000000000000LL : static_cast<long long>(grown);
}

int VSDifficulty::HealsFactor(int factorHeals, int level, int authored) {
  return level > authored ? std::min(factorHeals, MaxFactorBeyondAuthored) : factorHeals;
}

void VSDifficulty::LevelLost(int level) {
  // A loss on another level restarts the count at 1.
  if (level != level_) {
    level_ = level;
    losses_ = 0;
  }
  if (losses_ < 1000) ++losses_;
}

void VSDifficulty::LevelWon() {
  level_ = -1;
  losses_ = 0;
}

}  // namespace vs
