// What the game costs while it waits in the lobby: bench/idle-lobby-cpu runs the windowed game
// (software renderer, under Xvfb) for ten seconds, nobody playing, and reads its CPU time over
// the wall time. The game is the vardo-siege beside this program, or $VARDO_EXE.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string IdleGame() {
  if (const char* exe = std::getenv("VARDO_EXE")) return exe;
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vardo-siege").string();
}

void BM_IdleLobbyCpu(benchmark::State& state) {
  const std::string game = IdleGame();
  const std::string command =
      std::string("'") + VARDO_BENCH_DIR + "/idle-lobby-cpu' -s 10 -e '" + game + "' 2>&1";
  double share = -1, cpu = 0, wall = 0;
  std::string output;
  for (auto _ : state) {
    std::unique_ptr<FILE, int (*)(FILE*)> run(popen(command.c_str(), "r"), pclose);
    if (!run) break;
    char line[512];
    while (std::fgets(line, sizeof line, run.get())) {
      output += line;
      std::sscanf(line, "idle lobby: cpu %lf s wall %lf s share %lf%%", &cpu, &wall, &share);
    }
  }
  if (share < 0) {
    state.SkipWithError(("the idle run gave no figures: " + output).c_str());
    return;
  }
  state.counters["cpu_share_percent"] = share;
  state.counters["cpu_seconds"] = cpu;
  state.counters["wall_seconds"] = wall;
}
BENCHMARK(BM_IdleLobbyCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
