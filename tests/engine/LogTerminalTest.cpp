// What a terminal shows of a log line: the rich-text colour tags as colours on a terminal,
// nothing of them in a file or a pipe.
#include <gtest/gtest.h>

#include "engine/Log.hpp"

namespace {

TEST(LogTerminalTest, ColourTagsBecomeAnsiColoursOrGo) {
  struct Case {
    const char* line;
    const char* colour;
    const char* plain;
  };
  const Case cases[] = {
      {"<color=gray>[Loader] Set state Loaded</color>", "\x1b[90m[Loader] Set state Loaded\x1b[0m",
       "[Loader] Set state Loaded"},
      {"<color=red>[UI] gone</color>", "\x1b[31m[UI] gone\x1b[0m", "[UI] gone"},
      // An unknown colour keeps the terminal's own; a tag never closed is text.
      {"<color=#12ab34>x</color>", "x\x1b[0m", "x"},
      {"a <color=gray no end", "a <color=gray no end", "a <color=gray no end"},
      {"plain line", "plain line", "plain line"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::Log::ForTerminal(c.line, true), c.colour) << c.line;
    EXPECT_EQ(engine::Log::ForTerminal(c.line, false), c.plain) << c.line;
  }
}

}  // namespace
