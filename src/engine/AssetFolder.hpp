#pragma once
// Where the game's assets are: the folder that holds resources/ (the settings assets). It is
// found at run time, so a build tree, an installed game and a copied one all work:
//   1. the folder given with --assets DIR, else the one in the VARDO_ASSETS variable; when one
//      is given it is the only place looked at, so a mistyped path is never papered over;
//   2. assets/ beside the executable (the build tree links it to the source's assets/);
//   3. share/vardo-siege/ under the executable's prefix (an install: PREFIX/bin/vardo-siege
//      reads PREFIX/share/vardo-siege/resources).
// The executable's folder comes from the platform. Nothing is compiled in.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AssetFolder {
 public:
  static constexpr const char* kEnvironmentVariable = "VARDO_ASSETS";
  // Relative to the executable's prefix (the folder above bin/).
  static constexpr const char* kInstalledFolder = "share/vardo-siege";
  static constexpr const char* kBesideExecutable = "assets";

  // One place looked at, and why it was.
  struct Place {
    std::filesystem::path folder;
    std::string source;  // "--assets", "VARDO_ASSETS", "beside the executable", "installed"
  };

  // The places in the order they are tried. `given` is --assets (empty when absent);
  // `environment` the variable's value (null or empty when unset); `executableFolder` the
  // folder the executable is in (empty when unknown).
  static std::vector<Place> Candidates(const std::filesystem::path& given, const char* environment,
                                       const std::filesystem::path& executableFolder);
  // The candidates of this process: the real variable and the executable's folder.
  static std::vector<Place> Candidates(const std::filesystem::path& given);

  // The first place that holds resources/; otherwise nothing, and `error` says where it looked.
  static std::optional<std::filesystem::path> Locate(const std::vector<Place>& places,
                                                     std::string& error);

  // A folder holding resources/ as a directory.
  static bool Holds(const std::filesystem::path& folder);

  // The folder this run uses. Until Use is called it is located once from the variable and the
  // executable's folder; when nothing is found it is the first place looked at, so a load names
  // a path (the executable reports the one error before it gets that far).
  static const std::filesystem::path& Current();
  // Points the run (and the settings assets' root) at this folder.
  static void Use(const std::filesystem::path& folder);

  // The folder the executable is in, from the platform; empty when it cannot tell.
  static std::filesystem::path ExecutableFolder();
};

}  // namespace engine
