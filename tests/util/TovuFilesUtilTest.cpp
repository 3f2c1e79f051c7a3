/*
 * Runs the path and file helpers against a throwaway data folder on the real disk. The path tests
 * compare text results, while the file tests write, copy and delete through relative paths and
 * then look at the outcome. The fixture points the process-wide data folder at a subfolder of a
 * temporary directory, so a path that climbs out by one level still lands in temporary space. It
 * must be reset after a test, before the next one sets its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/DataFolder.hpp"
#include "support/TestWorld.hpp"
#include "util/TovuFilesUtil.hpp"
#include "util/TovuPathUtil.hpp"

namespace fs = std::filesystem;
using tovu::TovuFilesUtil;
using tovu::TovuPathUtil;

namespace {

class TovuFilesUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = testing_support::MakeTempDir("vardo-files");
    // The folder is named but not created here, so a first write has to make it along with the
    // parents of its file.
    root = base / "data";
    engine::DataFolder::Set(root);
  }
  void TearDown() override {
    engine::DataFolder::Reset();
    fs::remove_all(base);
  }
  std::string Abs(const std::string& relative) const {
    return root.generic_string() + "/" + relative;
  }
  fs::path base, root;
};

}  // namespace

TEST(TovuPathUtilTest, FixesAndSplitsRelativePaths) {
  struct Fix {
    const char* path;
    const char* fixed;
  };
  // One slash at most is taken from each end, which is why "//a//" keeps an inner pair as "/a/".
  // For "/" the single slash serves as both ends and leaves an empty text.
  for (const Fix& c : {Fix{"/", ""}, Fix{"", ""}, Fix{"/a/b/", "a/b"}, Fix{"//a//", "/a/"},
                       Fix{"a/b.txt", "a/b.txt"}})
    EXPECT_EQ(TovuPathUtil::FixRelativePath(c.path), c.fixed) << c.path;

  struct Ancestors {
    const char* path;
    std::vector<std::string> folders;
  };
  // Folders come shortest first, and whatever follows the last slash counts as the file. "a/b/"
  // has nothing after that slash, so b is a folder too.
  const Ancestors ancestors[] = {
      {"a/b/c.txt", {"a", "a/b"}},
      {"c.txt", {}},
      {"a/b/", {"a", "a/b"}},
      {"", {}},
  };
  for (const Ancestors& c : ancestors)
    EXPECT_EQ(TovuPathUtil::GetDirectoriesOutOfPath(c.path), c.folders) << c.path;

  EXPECT_EQ(TovuPathUtil::GetPathDirectoryName("/a/b/c/"), "c");
  EXPECT_EQ(TovuPathUtil::GetPathDirectoryName("c"), "c");
  EXPECT_EQ(TovuPathUtil::GetDirectoryPath("a/b/c.txt"), "a/b");
  EXPECT_EQ(TovuPathUtil::GetDirectoryPath("c.txt"), "");
}

TEST_F(TovuFilesUtilTest, NamesComeFromTheAbsolutePathUnderTheDataFolder) {
  // No file is created in this test, so the names have to come from the path text and not from the
  // disk.
  EXPECT_EQ(TovuPathUtil::ConvertRelativeToAbsolutePath("/saves/slot1.json/"),
            Abs("saves/slot1.json"));
  EXPECT_EQ(TovuPathUtil::GetExtension("saves/slot1.json"), ".json");
  EXPECT_EQ(TovuPathUtil::GetExtension("saves/README"), "");
  EXPECT_EQ(TovuPathUtil::GetFileName("saves/slot1.json"), "slot1.json");
  EXPECT_EQ(TovuPathUtil::GetFileNameWithoutExtension("saves/slot1.json"), "slot1");
}

TEST_F(TovuFilesUtilTest, WritesReadsAndCopiesMakingFoldersOnTheWay) {
  TovuFilesUtil::Write("/a/b/c.txt", "Привет");
  EXPECT_TRUE(TovuFilesUtil::IsDirectoryExists("a/b"));
  EXPECT_TRUE(TovuFilesUtil::IsFileExists("a/b/c.txt"));
  EXPECT_EQ(TovuFilesUtil::Read("a/b/c.txt"), "Привет");
  {
    // The block closes the stream before the file is copied and deleted further down. 0xD0 is the
    // first UTF-8 byte of the Cyrillic text; a byte-order mark would give 0xEF.
    std::ifstream in(root / "a/b/c.txt", std::ios::binary);
    EXPECT_EQ(in.get(), 0xD0) << "no byte-order mark";
  }
  EXPECT_EQ(TovuFilesUtil::Read("missing.txt"), "");
  EXPECT_TRUE(TovuFilesUtil::ReadAllLines("missing.txt").empty());

  // A newline ends the last line too, yet reading back gives three lines and no empty fourth. The
  // empty middle line survives the round trip.
  TovuFilesUtil::WriteAllLines("lines.txt", {"one", "", "three"});
  EXPECT_EQ(TovuFilesUtil::Read("lines.txt"), "one\n\nthree\n");
  EXPECT_EQ(TovuFilesUtil::ReadAllLines("lines.txt"),
            (std::vector<std::string>{"one", "", "three"}));
  // The mark at the start is dropped, and both "\r\n" and a lone "\r" count as one line break. The
  // last line needs no break to be returned.
  TovuFilesUtil::Write("crlf.txt", "\xEF\xBB\xBFx\r\ny\rz");
  EXPECT_EQ(TovuFilesUtil::ReadAllLines("crlf.txt"), (std::vector<std::string>{"x", "y", "z"}));

  TovuFilesUtil::CopyFile("a/b/c.txt", "a/b/c.txt");  // the same path: nothing
  TovuFilesUtil::CopyFile("missing.txt", "copy/missing.txt");
  EXPECT_FALSE(TovuFilesUtil::IsDirectoryExists("copy"));
  TovuFilesUtil::CopyFile("a/b/c.txt", "copy/deep/c.txt");
  EXPECT_EQ(TovuFilesUtil::Read("copy/deep/c.txt"), "Привет");

  // An empty folder is added so that the copy is shown to carry folders and not just files.
  TovuFilesUtil::CreateDirectory("a/empty");
  TovuFilesUtil::CopyDirectory("a", "mirror/a");
  EXPECT_EQ(TovuFilesUtil::Read("mirror/a/b/c.txt"), "Привет");
  EXPECT_TRUE(TovuFilesUtil::IsDirectoryExists("mirror/a/empty"));
  EXPECT_EQ(TovuFilesUtil::GetDirectories("mirror/a"),
            (std::vector<std::string>{Abs("mirror/a/b"), Abs("mirror/a/empty")}));
  // The target lies inside the source, where a recursive copy could go on finding its own output.
  EXPECT_THROW(TovuFilesUtil::CopyDirectory("a", "a/inner"), fs::filesystem_error);

  TovuFilesUtil::CreateFile("a/b/c.txt");
  EXPECT_EQ(TovuFilesUtil::Read("a/b/c.txt"), "") << "made empty";
  TovuFilesUtil::DeleteFile("a/b/c.txt");
  TovuFilesUtil::DeleteFile("a/b/c.txt");  // gone already: nothing
  EXPECT_FALSE(TovuFilesUtil::IsFileExists("a/b/c.txt"));
  TovuFilesUtil::DeleteDirectory("mirror");
  EXPECT_FALSE(TovuFilesUtil::IsDirectoryExists("mirror"));
  EXPECT_THROW(TovuFilesUtil::DeleteDirectory("mirror"), fs::filesystem_error) << "missing folder";
}

TEST_F(TovuFilesUtilTest, PathsOutOfTheDataFolderAreRefusedAndNothingOutsideIsTouched) {
  // The link needs an existing folder to sit in, and nothing has been written yet that would have
  // made it.
  fs::create_directories(root);
  const fs::path outside = base / "outside.txt";
  std::ofstream(outside) << "keep";
  fs::create_symlink(base, root / "link");
  // The second path climbs one level more than it descends. "//tmp/x" loses one slash and is still
  // absolute, and joining an absolute path to a folder would replace the folder. The last path has
  // no dots at all and leaves through the link, so checking the text alone cannot catch it.
  const char* escapes[] = {"../outside.txt", "a/../../outside.txt", "//tmp/x", "..",
                           "link/outside.txt"};
  for (const char* path : escapes) {
    try {
      TovuFilesUtil::Write(path, "overwritten");
      ADD_FAILURE() << path << " was written";
    } catch (const fs::filesystem_error& e) {
      EXPECT_NE(std::string(e.what()).find("path leaves the data folder"), std::string::npos)
          << e.what();
      EXPECT_EQ(e.path1().string(), path) << "the error names the path";
    }
    EXPECT_THROW(TovuFilesUtil::DeleteFile(path), fs::filesystem_error) << path;
    EXPECT_THROW(TovuFilesUtil::DeleteDirectory(path), fs::filesystem_error) << path;
    // The source "x" does not exist, and a missing source is otherwise ignored, so the target has
    // to be checked before the source is looked up.
    EXPECT_THROW(TovuFilesUtil::CopyFile("x", path), fs::filesystem_error) << path;
  }
  EXPECT_THROW(TovuFilesUtil::DeleteDirectory("/"), fs::filesystem_error) << "the folder itself";
  EXPECT_THROW(TovuFilesUtil::DeleteDirectory(""), fs::filesystem_error);
  std::ifstream in(outside);
  std::string kept;
  in >> kept;
  EXPECT_EQ(kept, "keep");
  EXPECT_TRUE(fs::exists(root)) << "the data folder stays";
}
