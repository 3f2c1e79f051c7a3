#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Engine;
class Startup;
}  // namespace engine

namespace app {

struct Options {
  bool headless = false;
  int frames = -1;
  double seconds = -1;
  std::uint64_t seed = 0;
  std::string dataDir;
  bool verbose = false;
  bool dumpScene = false;
  std::string scene;
  // --remote-config URL: where the remote configuration comes from (http or https); empty
  // leaves it to the "remoteConfigUrl" setting of TovuGameSettings.
  std::string remoteConfig;
  // --autoplay: the bot plays. --levels N: the run ends once N levels have a result (0: never).
  bool autoplay = false;
  // --bot-keeps-coins: the bot buys no upgrades, so every coin a level pays stays in the balance.
  bool botKeepsCoins = false;
  int levels = 0;
  // The bot's level and summary lines printed even when the run draws (a page, whose console
  // is all it has).
  bool summaryOnConsole = false;
  // The run keeps the simulated clock's even steps while it draws (a page's bot): one frame is
  // one sixtieth of a second of play however slowly the frames come, so the bot's results do
  // not hang on the machine's speed.
  bool steadyClock = false;
  // The bot plays on a kept save rather than a throwaway folder (a page: the bot's own save
  // in the browser's profile, apart from the player's).
  bool botOnPageSave = false;
  // --summary-json FILE: the level results as JSON at the end of the run.
  std::string summaryJson;
  // --record FILE / --replay FILE: the run's input written down, or played back.
  std::string record;
  std::string replay;
  // --assets DIR: the folder holding resources/, in place of the one found (engine/AssetFolder).
  std::string assets;
  // --analytics-export FILE: every analytics event still kept in the outbox, as JSON lines.
  std::string analyticsExport;
  // --resource-timings: every resource load is timed in the information log.
  bool resourceTimings = false;
  // --clock-offset HOURS: added to the calendar time (a developer sees tomorrow's reward).
  double clockOffsetHours = 0;
  // --dev: the developer keys work in a release build too.
  bool dev = false;
  // --frame-stats: frame-time statistics and the peak memory printed at exit.
  bool frameStats = false;
  // --buy PRODUCT: the run buys the product once, through the shop and the store's dialog
  // (the purchase soak, scripts/soak-purchase).
  std::string buy;
};

// Installs the machine the run speaks to, before anything asks for it: the desktop's (a headless
// run opens no window of it). One installed already (the tests') stays.
void UsePlatform();
// Registers every scene and template, and every system's start-up hooks, by phase.
void Compose(engine::Startup& startup, const Options& options);
// The same with the default options (tests).
void Compose(engine::Startup& startup);
// The first scene the game opens.
const char* FirstSceneName();
int Run(const Options& options);

}  // namespace app
