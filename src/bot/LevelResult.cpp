/*
 * Turns level results into text and JSON: one line for a single level, and totals for a list of
 * them. SummaryLine reads its numbers back from SummaryJson, so the printed summary and the JSON
 * cannot drift apart.
 */
#include "bot/LevelResult.hpp"

#include <cmath>
#include <cstdio>

namespace bot {

namespace {
// Printed decimals: the single-precision multiplier 2.4f is written 2.4, not 2.4000000953674316.
double Rounded(double v, double scale) { return std::round(v * scale) / scale; }
}  // namespace

std::string LevelResult::Line() const {
  char boss_[32];
  if (boss == "win")
    std::snprintf(boss_, sizeof boss_, "boss win x%.1f", static_cast<double>(scoreLevel));
  else
    std::snprintf(boss_, sizeof boss_, "boss %s", boss.c_str());
  // A longer line would be cut at 159 characters, since snprintf bounds the write and ends it with
  // a zero.
  char line[160];
  std::snprintf(line, sizeof line, "level %d: %s  coins %d  %s  %.1f s  shots %d  swipes %d", level,
                result.c_str(), coins, boss_, seconds, shots, swipes);
  return line;
}

nlohmann::ordered_json SummaryJson(const std::vector<LevelResult>& levels) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // Any result other than "won" counts as lost, so the two add up to the number of levels.
  int won = 0;
  int lost = 0;
  long long coins = 0;
  for (const auto& l : levels) {
    // Scale 1000 keeps three decimals: 37.24681 seconds is written as 37.247.
    list.push_back({{"level", l.level},
                    {"result", l.result},
                    {"coins", l.coins},
                    {"boss", l.boss},
                    {"scoreLevel", Rounded(l.scoreLevel, 1000)},
                    {"seconds", Rounded(l.seconds, 1000)},
                    {"shots", l.shots},
                    {"swipes", l.swipes}});
    (l.result == "won" ? won : lost) += 1;
    coins += l.coins;
  }
  return {{"levels", list}, {"won", won}, {"lost", lost}, {"coins", coins}};
}

std::string SummaryLine(const std::vector<LevelResult>& levels) {
  const auto j = SummaryJson(levels);
  return "summary: " + std::to_string(levels.size()) + " levels, " +
         std::to_string(j["won"].get<int>()) + " won, " + std::to_string(j["lost"].get<int>()) +
         " lost, " + std::to_string(j["coins"].get<long long>()) + " coins";
}

}  // namespace bot
