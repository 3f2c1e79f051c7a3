/*
 * Runs the game through the shell, gathers its output into lines and lets tests search them.
 * RunGame adds a temporary data folder, hands over to RunGameWith and then deletes the folder.
 * Find and Joined work on the resulting lines.
 */
#include "support/GameProcess.hpp"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "support/TestWorld.hpp"

namespace testing_support {

GameRun RunGame(const std::string& args) {
  auto dataDir = MakeTempDir("vardo-e2e");
  GameRun run = RunGameWith("", args + " --data-dir '" + dataDir.string() + "'");
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return run;
}

GameRun RunGameWith(const std::string& environment, const std::string& args) {
  // The environment sits right against the quoted path, so a non-empty one must end in a space.
  std::string command = environment + "'" + VARDO_EXE + "' " + args + " 2>&1";
  GameRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  int status = ::pclose(pipe);
  // -1 also stands for a pipe that never opened, or a shell that ended without a normal exit.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

int Find(const std::vector<std::string>& lines, const std::string& fragment, int from) {
  for (int i = from; i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<std::size_t>(i)].find(fragment) != std::string::npos) return i;
  return -1;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace testing_support
