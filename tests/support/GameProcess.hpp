#pragma once
// Runs the real executable for end-to-end tests and reads what it printed.
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
  int exitCode = -1;
  std::vector<std::string> lines;  // stdout and stderr together, line by line
};

// Runs vardo-siege with the arguments and a fresh data folder of its own.
GameRun RunGame(const std::string& args);
// Runs vardo-siege with the arguments as given, after `environment` (shell assignments such as
// "HOME='/tmp/x' ", or nothing).
GameRun RunGameWith(const std::string& environment, const std::string& args);
// Index of the first line at or after `from` that contains `fragment`, or -1.
int Find(const std::vector<std::string>& lines, const std::string& fragment, int from = 0);
std::string Joined(const std::vector<std::string>& lines);

}  // namespace testing_support
