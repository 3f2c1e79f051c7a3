#pragma once

namespace app {
// The executable: command line, desktop window or headless run.
int Main(int argc, char** argv);
}  // namespace app
