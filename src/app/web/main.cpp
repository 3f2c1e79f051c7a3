// The browser's entry point: the page's address gives the command line (web/shell.js), and the
// page's animation frames drive the run that App starts.
#include <cstdio>
#include <memory>

#include "app/App.hpp"
#include "platform/web/WebPlatform.hpp"

int main(int argc, char** argv) {
  int exitCode = 0;
  std::shared_ptr<app::RunInSteps> run = app::StartInPage(argc, argv, exitCode);
  if (!run) {
    std::fprintf(stderr, "Vardo Siege stopped before its first frame (exit code %d)\n", exitCode);
    return exitCode;
  }
  web::RunFrameLoop([run] { return run->Frame(); },
                    [run] {
                      const int code = run->Finish();
                      std::printf("Vardo Siege ended (exit code %d)\n", code);
                      std::fflush(stdout);
                    });
  return 0;
}
