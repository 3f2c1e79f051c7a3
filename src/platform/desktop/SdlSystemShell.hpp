#pragma once
// Links, the per-user folder and the executable's folder, by SDL.
#include "engine/platform/SystemShell.hpp"

namespace desktop {

class SdlSystemShell final : public engine::SystemShell {
 public:
  bool OpenUrl(const std::string& url, std::string& problem) override;
  // SDL's preference path, except where SDL would take an empty or relative XDG_DATA_HOME or
  // HOME as it is and put the folder at the root of the file system or under the working
  // directory: there the folder is worked out from the usable one of the two.
  std::optional<std::filesystem::path> PreferencesFolder(std::string_view organisation,
                                                         std::string_view application) override;
  std::filesystem::path BaseFolder() override;
  bool ShowMessage(const std::string& title, const std::string& text,
                   std::string& problem) override;
};

}  // namespace desktop
