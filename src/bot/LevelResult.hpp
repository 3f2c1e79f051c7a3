#pragma once
// The outcome of one played level, and the run's summary in the shape --summary-json writes.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bot {

struct LevelResult {
  int level = 0;              // the number the player saw, from 1
  std::string result;         // "won" or "lost"
  int coins = 0;              // balance after the payout less the balance at the start
  std::string boss = "none";  // "win", "lose" or "none"
  float scoreLevel = 0;       // the battle's multiplier, 0 without one
  double seconds = 0;         // game seconds from the start of play to the result
  int shots = 0;
  int swipes = 0;  // swipes that shifted the towers

  // "level 3: won  coins 48  boss win x2.4  37.2 s  shots 52  swipes 7"
  std::string Line() const;
};

// {"levels":[...],"won":N,"lost":N,"coins":N}
nlohmann::ordered_json SummaryJson(const std::vector<LevelResult>& levels);
// "summary: 10 levels, 9 won, 1 lost, 402 coins"
std::string SummaryLine(const std::vector<LevelResult>& levels);

}  // namespace bot
