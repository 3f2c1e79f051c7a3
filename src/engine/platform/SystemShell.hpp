#pragma once
// The application's place on the machine: the browser for links, the per-user folder for the
// player's files and the folder the executable is in.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SystemShell {
 public:
  virtual ~SystemShell() = default;
  // Opens an address the caller has checked in the system's browser. False, with `problem`,
  // when the opener says it failed (some report success when no browser came up).
  virtual bool OpenUrl(const std::string& url, std::string& problem) = 0;
  // The per-user folder for the organisation's application, or nothing (a warning line says
  // why). It may not exist yet: the caller creates it.
  virtual std::optional<std::filesystem::path> PreferencesFolder(std::string_view organisation,
                                                                 std::string_view application) = 0;
  // The folder the executable is in; empty when the platform cannot tell.
  virtual std::filesystem::path BaseFolder() = 0;
  // A message window the player closes (a word before the game stops). False, with `problem`,
  // when none can be shown.
  virtual bool ShowMessage(const std::string& title, const std::string& text,
                           std::string& problem) = 0;
};

}  // namespace engine
