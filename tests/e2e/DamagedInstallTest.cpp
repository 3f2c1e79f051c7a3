// The game's own files damaged after installing: a stop with the reason, never a crash or a
// screen that waits for ever.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/GameProcess.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::Find;
using testing_support::GameRun;
using testing_support::Joined;
using testing_support::RunGameWith;

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Replace(const fs::path& file, const std::string& what, const std::string& with) {
  std::string text = ReadWhole(file);
  const auto at = text.find(what);
  ASSERT_NE(at, std::string::npos) << what << " in " << file;
  text.replace(at, what.size(), with);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

TEST(DamagedInstallTest, ADamagedAssetEndsTheRunWithTheFileAndTheFault) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& resources)> damage;
    const char* line;  // what the error line must say
  };
  const Case cases[] = {
      {"a NaN in the levels",
       [](const fs::path& r) {
         Replace(r / "DataBase.json", "\"TimeSpawn\": 1.6", "\"TimeSpawn\": NaN");
       },
       "The game cannot go on: Settings asset \"DataBase\""},
      {"no levels at all", [](const fs::path& r) { fs::remove(r / "DataBase.json"); },
       "The game cannot go on: Settings asset \"DataBase\" not found"},
      {"a NaN in the framework's settings",
       [](const fs::path& r) {
         Replace(r / "TovuGameSettings.json",
                 "\"splashScreenColor\":", "\"splashScreenColor\": NaN, \"was\":");
       },
       "The game cannot go on: Settings asset \"TovuGameSettings\""},
      // Not needed to play: reported, and the run goes on to its end.
      {"5,000 nested brackets in the daily rewards",
       [](const fs::path& r) {
         std::ofstream(r / "TovuDailyRewardsSettings.json", std::ios::trunc)
             << std::string(5000, '[') << std::string(5000, ']');
       },
       "nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path copy = testing_support::MakeTempDir("vardo-damaged") / "assets";
    fs::copy(fs::path(VARDO_BINARY_DIR) / "assets", copy, fs::copy_options::recursive);
    c.damage(copy / "resources");
    const GameRun run = RunGameWith(
        "timeout 60 ", "--headless --autoplay --levels 1 --assets '" + copy.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << "an error line, no crash, no wait: " << Joined(run.lines);
    EXPECT_GE(Find(run.lines, c.line), 0) << Joined(run.lines);
    std::error_code ec;
    fs::remove_all(copy.parent_path(), ec);
  }
}

}  // namespace
