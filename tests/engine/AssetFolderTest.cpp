/*
 * Checks how the assets folder is found. Candidates turns the path given, the environment value
 * and the executable's folder into places to look, and Locate returns the one that holds assets or
 * fills in an error text. The fixture lays out a temporary tree in which a resources subfolder
 * marks a usable place. Only the last test asks about the folder the test process itself uses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/AssetFolder.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AssetFolder;

// A prefix laid out as an install (bin/, share/vardo-siege/resources/) and a build tree
// (build/, build/assets/resources/), to ask where each executable folder finds its assets.
class AssetFolderLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing_support::MakeTempDir("vardo-assets");
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/vardo-siege/resources");
    fs::create_directories(root / "build/assets/resources");
    fs::create_directories(root / "mine/resources");
    fs::create_directories(root / "empty");
  }
  void TearDown() override { fs::remove_all(root); }

  // The environment value is a parameter, null when the variable is unset, so the cases never have
  // to change the environment of the process.
  std::optional<fs::path> Find(const fs::path& given, const char* environment,
                               const fs::path& executableFolder, std::string& error) {
    return AssetFolder::Locate(AssetFolder::Candidates(given, environment, executableFolder),
                               error);
  }

  fs::path root;
};

TEST_F(AssetFolderLookup, FindsTheBuildTreeTheInstallAndAnOverride) {
  // The table below keeps a pointer into this string, so it has to outlive the cases.
  const std::string mine = (root / "mine").string();
  struct Case {
    const char* name;
    fs::path given;
    const char* environment;
    fs::path executable;
    fs::path expected;
  };
  // An empty given path stands for no --assets option. From usr/bin the install is found through
  // the parent folder, as usr/share/vardo-siege. The trailing slash has its own case because the
  // parent_path of "usr/bin/" is "usr/bin", one level short of usr.
  const std::vector<Case> cases = {
      {"build tree", {}, nullptr, root / "build", root / "build/assets"},
      {"installed", {}, nullptr, root / "usr/bin", root / "usr/share/vardo-siege"},
      {"installed, base path with a slash",
       {},
       nullptr,
       (root / "usr/bin/").string(),
       root / "usr/share/vardo-siege"},
      {"--assets wins over both", root / "mine", nullptr, root / "build", root / "mine"},
      {"the variable wins over both", {}, mine.c_str(), root / "usr/bin", root / "mine"},
      {"--assets wins over the variable", root / "mine", "/nowhere", root / "build", root / "mine"},
      {"an empty variable counts as unset", {}, "", root / "build", root / "build/assets"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<fs::path> found = Find(c.given, c.environment, c.executable, error);
    ASSERT_TRUE(found) << c.name << ": " << error;
    EXPECT_EQ(*found, c.expected) << c.name;
    EXPECT_TRUE(error.empty()) << c.name;
  }
}

TEST_F(AssetFolderLookup, NothingFoundIsOneErrorNamingEveryPlaceLooked) {
  std::string error;
  // With root/empty as the executable's folder, the two places are root/empty/assets beside it and
  // root/share/vardo-siege through its parent. Neither exists, and the error has to list both
  // along with the ways to name a folder.
  EXPECT_FALSE(Find({}, nullptr, root / "empty", error));
  EXPECT_NE(error.find((root / "empty/assets").string() + " (beside the executable)"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find((root / "share/vardo-siege").string() + " (installed)"), std::string::npos)
      << error;
  EXPECT_NE(error.find("--assets DIR or VARDO_ASSETS"), std::string::npos) << error;
}

TEST_F(AssetFolderLookup, AWrongOverrideIsNotPaperedOverByTheFolderBesideTheExecutable) {
  // The build tree holds assets, but the folder asked for does not: that is the error.
  for (const auto& [given, environment, source] :
       std::vector<std::tuple<fs::path, const char*, std::string>>{
           {root / "empty", nullptr, "--assets"}, {{}, "/no/such/folder", "VARDO_ASSETS"}}) {
    std::string error;
    EXPECT_FALSE(Find(given, environment, root / "build", error)) << source;
    EXPECT_NE(error.find("(" + source + ")"), std::string::npos) << error;
    // An override replaces the usual places instead of going before them, so the error does not
    // mention the executable's folder even though assets would be found there.
    EXPECT_EQ(error.find("beside the executable"), std::string::npos) << error;
  }
}

TEST(AssetFolderTest, TheTestsRunOnTheAssetsBesideTheirExecutable) {
  // The build tree links assets/ beside its executables, so the tests read the shipped ones.
  EXPECT_TRUE(AssetFolder::Holds(AssetFolder::Current())) << AssetFolder::Current();
  EXPECT_EQ(AssetFolder::Current(), AssetFolder::ExecutableFolder() / "assets");
}

}  // namespace
