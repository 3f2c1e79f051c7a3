/*
 * Checks how settings assets are found by name, parsed, kept and handed out. The fixture points
 * the resource root at a fresh temporary folder; a test writes JSON there, loads it through the
 * from_json functions below, and compares the returned pointer, the fields and the captured log.
 * The store and its root are static, so they are cleared and restored around each test. A load
 * that fails shows up as a null pointer together with an error in the log.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "engine/JsonFields.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"

namespace engine {
namespace {
namespace fs = std::filesystem;

// The numbers are part of the file format: an asset stores a colour as its value, so "colour": 2
// reads as Red. Renumbering would change the meaning of written files.
enum class Colour { Blue = 0, Yellow = 1, Red = 2 };

struct WallSo {
  int hp = 0;
  Colour colour = Colour::Blue;
};

// The initialiser of speed is the value that stays when a file leaves the key out: in kGood the
// first level ends with 1.5 and the second with the 2 it gives.
struct LevelSo {
  std::string name;
  float speed = 1.5f;
  std::vector<WallSo> walls;
};

// The top object of an asset. The optional note tells "no text" apart from an empty text; both a
// missing key and a JSON null leave it without a value.
struct DataBaseSo {
  int version = 0;
  bool shuffle = true;
  std::vector<LevelSo> levels;
  std::optional<std::string> note;
};

// from_json is found by argument-dependent lookup, so each overload has to stay in the namespace
// of its type. A wall without hp fails the whole load, and the error gives the full path, such as
// levels[0].walls[0].hp.
void from_json(const nlohmann::json& j, WallSo& wall) {
  json::Required(j, "hp", wall.hp);
  json::Optional(j, "colour", wall.colour);
}

void from_json(const nlohmann::json& j, LevelSo& level) {
  json::Required(j, "name", level.name);
  json::Optional(j, "speed", level.speed);
  json::Required(j, "walls", level.walls);
}

void from_json(const nlohmann::json& j, DataBaseSo& base) {
  json::Required(j, "version", base.version);
  json::Optional(j, "shuffle", base.shuffle);
  json::Required(j, "levels", base.levels);
  json::Optional(j, "note", base.note);
}

// Another reading of the same file: a name holds one asset of one type.
struct VersionOnlySo {
  int version = 0;
};
// Asks for the version alone, which kGood has too. The refusals tested below therefore come from
// the type under which an asset is kept, not from its content.
void from_json(const nlohmann::json& j, VersionOnlySo& v) {
  json::Required(j, "version", v.version);
}

// The // line is part of the string, so loading this text also requires a parser that skips
// comments, which standard JSON does not have.
constexpr const char* kGood = R"({
  // authored files may carry comments
  "version": 3,
  "levels": [
    {"name": "first", "walls": [{"hp": 5}, {"hp": 8, "colour": 2}]},
    {"name": "second", "speed": 2, "walls": []}
  ]
})";

class ResourcesTest : public ::testing::Test {
 protected:
  // mkdtemp writes the final name over the six X characters, so it needs a writable buffer, and
  // pattern holds the real folder name afterwards. The root is made one level below that folder,
  // which leaves room for a file that exists but lies outside the root.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vardo-resources-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch = pattern;
    root = scratch / "resources";
    fs::create_directory(root);
    // Read before SetRoot replaces it, because TearDown has to put it back.
    previousRoot = Resources::Root();
    Resources::SetRoot(root);
    Resources::Clear();
  }
  // Clearing keeps assets of this test from answering for the same names in the next one. The
  // error_code overload of remove_all reports a failed clean-up through ec instead of throwing out
  // of TearDown.
  void TearDown() override {
    Resources::Clear();
    Resources::SetRoot(previousRoot);
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }
  // Replaces the content of an existing file. The temporary stream is closed at the end of the
  // statement, so the text is written out before a following Load opens the file.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root / (name + ".json"), std::ios::trunc) << text;
  }
  fs::path scratch;  // holds the resources folder and a file just outside it
  fs::path root;
  fs::path previousRoot;
};

TEST_F(ResourcesTest, GoodAssetLoadsOnceAndIsSharedByEveryCaller) {
  Write("DataBase", kGood);
  Log::Capture log;
  DataBaseSo* base = Resources::Load<DataBaseSo>("DataBase");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->version, 3);
  EXPECT_TRUE(base->shuffle);
  EXPECT_FALSE(base->note.has_value());
  ASSERT_EQ(base->levels.size(), 2u);
  EXPECT_EQ(base->levels[0].name, "first");
  EXPECT_FLOAT_EQ(base->levels[0].speed, 1.5f);
  EXPECT_FLOAT_EQ(base->levels[1].speed, 2.0f);
  ASSERT_EQ(base->levels[0].walls.size(), 2u);
  EXPECT_EQ(base->levels[0].walls[1].hp, 8);
  EXPECT_EQ(base->levels[0].walls[1].colour, Colour::Red);

  // Run-time state written by one caller is seen by the next; the file is not read again.
  base->version = 99;
  // With the file gone, Load and Exists can answer only from the kept asset. The same pointer and
  // the version 99 set above show that it is the same object and not a fresh copy.
  fs::remove(root / "DataBase.json");
  EXPECT_EQ(Resources::Load<DataBaseSo>("DataBase"), base);
  EXPECT_EQ(Resources::Load<DataBaseSo>("DataBase")->version, 99);
  EXPECT_TRUE(Resources::Exists("DataBase"));
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);

  // Writing the file back is not enough, since the kept asset with version 99 would still answer.
  // After Clear the next Load reads the file and gives 3 again.
  Write("DataBase", kGood);
  Resources::Clear();
  EXPECT_EQ(Resources::Load<DataBaseSo>("DataBase")->version, 3);
}

TEST_F(ResourcesTest, MalformedAssetGivesNullAndOneErrorNamingFileAndField) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;  // the part of the error after the file
  };
  // Each case goes into the same file under the same asset name, so anything kept from one failed
  // load would spoil the case after it. The paths count from zero: levels[1].walls[1].hp is the
  // second wall of the second level.
  const std::vector<Case> cases = {
      {"bad JSON", R"({"version": 3,, })", ": bad JSON: "},
      {"not an object", "[1, 2]", ": expected object, got array"},
      {"missing top field", R"({"levels": []})", ": field version: missing"},
      {"missing nested field", R"({"version": 1, "levels": [{"name": "a", "walls": [{}]}]})",
       ": field levels[0].walls[0].hp: missing"},
      {"mistyped nested field",
       R"({"version": 1, "levels": [{"name": "a", "walls": []},
            {"name": "b", "walls": [{"hp": 1}, {"hp": "ten"}]}]})",
       ": field levels[1].walls[1].hp: expected number, got string"},
      {"mistyped optional field",
       R"({"version": 1, "levels": [{"name": "a", "speed": true, "walls": []}]})",
       ": field levels[0].speed: expected number, got boolean"},
      {"fraction for an int", R"({"version": 1.5, "levels": []})",
       ": field version: expected whole number, got 1.5"},
      {"int out of range", R"({"version": 3000000000, "levels": []})",
       ": field version: number 3000000000 out of range"},
      {"array where a list of objects belongs", R"({"version": 1, "levels": {}})",
       ": field levels: expected array, got object"},
      {"null for an optional string is allowed, a number is not",
       R"({"version": 1, "levels": [], "note": 4})", ": field note: expected string, got number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("DataBase", c.text);
    // Made anew for each case, so that the count of one error below covers this load alone.
    Log::Capture log;
    EXPECT_EQ(Resources::Load<DataBaseSo>("DataBase"), nullptr);
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    std::string prefix =
        "Settings asset \"DataBase\" (" + (root / "DataBase.json").string() + ")" + c.expected;
    // Only the beginning is compared, because the "bad JSON" case goes on with the parser's own
    // wording, which the table does not repeat.
    EXPECT_EQ(errors[0].substr(0, prefix.size()), prefix);
  }

  // A failed load is not remembered: once the file is fixed it loads.
  Write("DataBase", R"({"version": 1, "levels": [], "note": null})");
  ASSERT_NE(Resources::Load<DataBaseSo>("DataBase"), nullptr);
  EXPECT_FALSE(Resources::Load<DataBaseSo>("DataBase")->note.has_value());
}

TEST_F(ResourcesTest, MissingAssetGivesNullAndAnErrorNamingTheAssetAndTheFile) {
  Log::Capture log;
  EXPECT_FALSE(Resources::Exists("GameManagerSO"));
  EXPECT_EQ(Resources::Load<DataBaseSo>("GameManagerSO"), nullptr);
  // The whole list is compared, so this also shows that Exists reported no error for the missing
  // name and that Load reported it once.
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{"Settings asset \"GameManagerSO\" not found: " +
                                     (root / "GameManagerSO.json").string()});

  // Names never reach outside the folder.
  std::ofstream(scratch / "Outside.json") << kGood;
  // The file is there and its content is good, and joining the name to the root would lead to it.
  // The null therefore comes from refusing the name.
  EXPECT_EQ(Resources::Load<DataBaseSo>("../Outside"), nullptr);
  EXPECT_FALSE(Resources::Exists("../Outside"));
  EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "\"../Outside\""));
}

TEST_F(ResourcesTest, AssetPutInCodeIsReturnedInsteadOfTheFile) {
  Write("VSGameSettings", kGood);
  auto built = std::make_shared<DataBaseSo>();
  built->version = 42;
  // The file of this name says version 3, so the pointer comparison below shows that the installed
  // asset takes precedence over it.
  Resources::Put("VSGameSettings", built);
  EXPECT_TRUE(Resources::Exists("VSGameSettings"));
  EXPECT_EQ(Resources::Load<DataBaseSo>("VSGameSettings"), built.get());

  // A null asset forgets the name: the file again.
  Resources::Put("VSGameSettings", nullptr);
  ASSERT_NE(Resources::Load<DataBaseSo>("VSGameSettings"), nullptr);
  // The test still owns built, so its address cannot be reused by the newly loaded asset and
  // different pointers really mean different objects.
  EXPECT_NE(Resources::Load<DataBaseSo>("VSGameSettings"), built.get());
  EXPECT_EQ(Resources::Load<DataBaseSo>("VSGameSettings")->version, 3);
}

TEST_F(ResourcesTest, AskingForAnotherTypeThanKeptIsAnErrorNeverAWrongCast) {
  Write("DataBase", kGood);
  Write("VSGameSettings", kGood);
  DataBaseSo* loaded = Resources::Load<DataBaseSo>("DataBase");
  ASSERT_NE(loaded, nullptr);
  auto built = std::make_shared<VersionOnlySo>();
  Resources::Put("VSGameSettings", built);

  Log::Capture log;
  EXPECT_EQ(Resources::Load<VersionOnlySo>("DataBase"), nullptr);     // loaded from its file
  EXPECT_EQ(Resources::Load<DataBaseSo>("VSGameSettings"), nullptr);  // installed in code
  // This is how an anonymous namespace reads in a demangled name under the Itanium C++ ABI used by
  // GCC and Clang. The messages contain readable type names, so moving or renaming these structs
  // changes the expected text.
  const std::string dataBaseSo = "engine::(anonymous namespace)::DataBaseSo";
  const std::string versionOnlySo = "engine::(anonymous namespace)::VersionOnlySo";
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"Settings asset \"DataBase\" is kept as " + dataBaseSo +
                                          ", not as " + versionOnlySo,
                                      "Settings asset \"VSGameSettings\" is kept as " +
                                          versionOnlySo + ", not as " + dataBaseSo}));

  // Both stay as they were for callers that ask for the right type.
  EXPECT_EQ(Resources::Load<DataBaseSo>("DataBase"), loaded);
  // Being refused under one type neither drops nor replaces the kept asset, whether it came from a
  // file or from Put.
  EXPECT_EQ(Resources::Load<VersionOnlySo>("VSGameSettings"), built.get());
}

TEST_F(ResourcesTest, AssetHandedOutOutlivesAReplacingPutAndClear) {
  // Holders keep plain pointers, into an asset's lists too.
  Write("DataBase", kGood);
  // Points into the levels list of the loaded asset, and the test holds no owning pointer to that
  // asset. Reading level after Clear is valid only because Resources keeps the asset alive.
  const LevelSo* level = &Resources::Load<DataBaseSo>("DataBase")->levels.at(1);
  auto built = std::make_shared<DataBaseSo>();
  built->version = 7;
  // A weak_ptr observes without owning, and built is moved into Put so that the test does not keep
  // the asset alive itself. From then on, expired tells whether Resources has let go of it.
  const std::weak_ptr<DataBaseSo> watch = built;
  Resources::Put("VSGameSettings", std::move(built));
  DataBaseSo* held = Resources::Load<DataBaseSo>("VSGameSettings");

  auto replacement = std::make_shared<DataBaseSo>();
  Resources::Put("VSGameSettings", replacement);
  EXPECT_EQ(Resources::Load<DataBaseSo>("VSGameSettings"), replacement.get());
  EXPECT_FALSE(watch.expired());
  Resources::Clear();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(held->version, 7);
  EXPECT_EQ(level->name, "second");
  // After Clear the file is loaded into a second asset. The first one still exists, so the two
  // lists cannot share memory and the addresses must differ.
  EXPECT_NE(Resources::Load<DataBaseSo>("DataBase")->levels.data() + 1, level);
}

}  // namespace
}  // namespace engine
