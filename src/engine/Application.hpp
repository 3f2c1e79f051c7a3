#pragma once
// The application as the game sees it: which platform it runs on, its version, opening links,
// quitting, focus, the data folder and the build flags.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The platforms the game's code tells apart. A desktop build reports the player of the system
// it was built for; tests and --platform pick any other to walk that platform's branches.
enum class RuntimePlatform {
  WindowsPlayer,
  LinuxPlayer,
  OSXPlayer,
  WindowsEditor,
  LinuxEditor,
  OSXEditor,
  Android,
  IPhonePlayer,
  TvOS,
  WebGL,
  WSAPlayerX86,
  WSAPlayerX64,
  WSAPlayerARM,
};

const char* RuntimePlatformName(RuntimePlatform p);
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);
const std::vector<RuntimePlatform>& AllRuntimePlatforms();

class Application {
 public:
  // ---- platform -----------------------------------------------------------------------------
  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform p);
  static RuntimePlatform DefaultPlatform();
  static bool IsEditor();          // one of the three editor kinds
  static bool IsMobilePlatform();  // Android or iPhone

  // ---- build --------------------------------------------------------------------------------
  // The version the build was made with; tests may pretend another.
  static std::string Version();
  static void SetVersion(std::string version);
  static bool IsDebugBuild();

  // ---- links --------------------------------------------------------------------------------
  // Opens an http or https address in the system's browser; anything else is refused with an
  // error line. Openers report success even when no browser came up, so every request is logged.
  // Returns whether the opener reported success.
  static bool OpenUrl(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);
  // Replaces what opens a checked address (tests, the desktop's own choice); it returns whether
  // it succeeded. Null restores the platform's opener, which opens nothing in a headless run.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static void SetUrlOpener(UrlOpener opener);

  // ---- run state ----------------------------------------------------------------------------
  // Every component hears OnApplicationQuit, then the frame loop stops after this frame.
  static void Quit();
  // For what the game cannot play without (a settings asset that is missing or malformed): the
  // message, naming the file, the field and what was wrong, goes to the error log and on the
  // screen in place of the game, where the player can only quit; a headless run ends (non-zero,
  // for the error line). A stuck screen is never the answer.
  static void StopWithError(const std::string& message);
  // What shows the message in a window (the composition root installs it; the first message of
  // a run is the one shown); without one, or in a headless run, the run ends.
  using StopScreen = std::function<void(const std::string& message)>;
  static void SetStopScreen(StopScreen screen);
  // An engine is running.
  static bool IsPlaying();
  // The window has focus and is not minimised (false between the pause and resume notices).
  static bool IsFocused();
  // Frames per second the player loop aims for; -1 leaves it to the display (vsync).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  // ---- folders ------------------------------------------------------------------------------
  // The player's writable folder.
  static std::filesystem::path PersistentDataPath();
  // The game's own data: the project's assets folder.
  static std::filesystem::path DataPath();

  // Back to the build's platform, version, opener and frame rate; also done when an engine ends.
  static void Reset();
};

}  // namespace engine
