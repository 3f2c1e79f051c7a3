/*
 * Checks file writes that either replace the target as a whole or leave it as it was, done in one
 * call or piece by piece through an AtomicFile that is opened, appended to and committed. Errors
 * come back as an optional text, with nullopt for success. Each test has a temporary folder of its
 * own and ends by listing what else is in it, so a leftover temporary file fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/AtomicFile.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::WriteFileAtomically;

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an empty
// string, just like an empty file.
std::string ReadAtomicFileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testing_support::MakeTempDir("vardo-atomic"); }
  void TearDown() override { fs::remove_all(dir); }
  // Everything in the folder but the given names: leftovers of a write.
  std::vector<fs::path> Others(std::initializer_list<std::string> names) const {
    std::vector<fs::path> others;
    // Only the top level is listed, and a link appears under its own name even when it points
    // nowhere.
    for (const auto& entry : fs::directory_iterator(dir))
      if (std::find(names.begin(), names.end(), entry.path().filename()) == names.end())
        others.push_back(entry.path());
    return others;
  }
  fs::path dir;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeLeavingNothingBeside) {
  const auto file = dir / "summary.json";
  EXPECT_EQ(WriteFileAtomically(file, "first\n"), std::nullopt);
  EXPECT_EQ(ReadAtomicFileText(file), "first\n");
  EXPECT_EQ(WriteFileAtomically(file, "second"), std::nullopt);
  EXPECT_EQ(ReadAtomicFileText(file), "second");
  EXPECT_EQ(WriteFileAtomically(file, ""), std::nullopt);
  EXPECT_EQ(ReadAtomicFileText(file), "");
  EXPECT_TRUE(Others({"summary.json"}).empty());
}

TEST_F(AtomicFileTest, ASymbolicLinkIsRefusedAndWhatItPointsAtKept) {
  const auto precious = dir / "precious.txt";
  // The unnamed stream closes at the end of the statement, so the text is on disk before the write
  // is tried.
  std::ofstream(precious) << "keep me";
  const auto link = dir / "out.json";
  fs::create_symlink(precious, link);
  auto error = WriteFileAtomically(link, "overwritten");
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("symbolic link"), std::string::npos) << *error;
  EXPECT_EQ(ReadAtomicFileText(precious), "keep me");
  // The link itself has to survive too, since a rename onto it would put a plain file in its
  // place.
  EXPECT_TRUE(fs::is_symlink(link));

  // A dangling link is refused too: writing would create whatever it names.
  const auto dangling = dir / "dangling.json";
  fs::create_symlink(dir / "nowhere" / "x", dangling);
  EXPECT_TRUE(WriteFileAtomically(dangling, "x"));
  EXPECT_TRUE(Others({"precious.txt", "out.json", "dangling.json"}).empty());
}

TEST_F(AtomicFileTest, OtherTargetsThatCannotBeWrittenAreReported) {
  fs::create_directory(dir / "folder");
  EXPECT_TRUE(WriteFileAtomically(dir / "folder", "x"));
  EXPECT_TRUE(WriteFileAtomically(dir / "missing" / "file.json", "x"));
  EXPECT_TRUE(WriteFileAtomically("", "x"));
  // This also shows that the folder "missing" was not created on the way, as it would be listed
  // here.
  EXPECT_TRUE(Others({"folder"}).empty());
}

TEST_F(AtomicFileTest, APieceByPieceFileReplacesTheTargetOnlyWhenCommitted) {
  const auto file = dir / "run.rec";
  std::ofstream(file) << "old recording";
  {
    AtomicFile out;
    ASSERT_EQ(out.Open(file), std::nullopt);
    // The temporary file belongs in the target's own folder, because a rename is atomic only
    // within one file system.
    EXPECT_EQ(out.TemporaryPath().parent_path(), dir);
    ASSERT_EQ(out.Append("line 1\n"), std::nullopt);
    ASSERT_EQ(out.Append(std::string(std::size_t{100} * 1024, 'x')),
              std::nullopt);  // more than one buffer
    // By now 7 and then 102,400 bytes were appended, yet the target still reads as before.
    EXPECT_EQ(ReadAtomicFileText(file), "old recording");
    ASSERT_EQ(out.Append("\nend\n"), std::nullopt);
    ASSERT_EQ(out.Commit(), std::nullopt);
    EXPECT_FALSE(out.IsOpen());
  }
  EXPECT_EQ(ReadAtomicFileText(file),
            "line 1\n" + std::string(std::size_t{100} * 1024, 'x') + "\nend\n");

  {
    AtomicFile abandoned;  // never committed: the target keeps what it had
    ASSERT_EQ(abandoned.Open(file), std::nullopt);
    ASSERT_EQ(abandoned.Append("half"), std::nullopt);
  }
  EXPECT_EQ(ReadAtomicFileText(file).substr(0, 7), "line 1\n");
  EXPECT_TRUE(Others({"run.rec"}).empty());

  // A link put in the target's place while the file was being written is refused at the end.
  const auto precious = dir / "precious.txt";
  std::ofstream(precious) << "keep me";
  AtomicFile out;
  ASSERT_EQ(out.Open(file), std::nullopt);
  fs::remove(file);
  fs::create_symlink(precious, file);
  ASSERT_EQ(out.Append("new"), std::nullopt);
  EXPECT_TRUE(out.Commit());
  EXPECT_EQ(ReadAtomicFileText(precious), "keep me");
  // The AtomicFile is still in scope here, so the failed Commit has to remove the temporary file
  // without waiting for the destructor.
  EXPECT_TRUE(Others({"run.rec", "precious.txt"}).empty());
}

}  // namespace
