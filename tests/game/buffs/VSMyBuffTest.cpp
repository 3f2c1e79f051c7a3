/*
 * Tests the buff manager: how buffs are added, merged, counted down once a second and dropped, and
 * how passive ones are saved under "DataBuff" and restored. The restore runs in the manager's
 * first frame, which MakeManager steps, so a test fills the store and sets the clock before
 * calling it. Whether time runs out depends on the gameplay state, read through the static
 * gameplayStateSource, which most tests point at a variable of their own. The later tests cover
 * the save text, the time arithmetic, the buff asset and the floating pick-up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/ui/Image.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSBuffObjects.hpp"
#include "game/buffs/VSBuffUI.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "support/TestWorld.hpp"
#include "util/TovuTime.hpp"

using namespace engine;
using testing_support::TestWorld;
using vs::GameplayState;
using vs::VSBuff;
using vs::VSBuffUI;
using vs::VSMyBuff;
using BuffKind = vs::VSMyBuff::TypeBuff;
using Use = vs::VSMyBuff::TypeUseBuff;

namespace {

constexpr const char* kCell = "buff-test/Cell";

// The default ID of 0 will do for active buffs, which are not stored. Passive ones need an ID of
// their own, because a restore finds them by it.
VSBuff MakeBuff(std::string name, BuffKind kind, float multiplier, float life = 5,
                Use use = Use::Active, int id = 0) {
  VSBuff b;
  b.name = std::move(name);
  b.TypeBuff = kind;
  b.TypeUseBuff = use;
  b.MultiplierValue = multiplier;
  b.lifeTime = life;
  b.ID = id;
  return b;
}

// Gives the stored text for a moment that lies the given time before now; a negative duration
// gives a stamp in the future.
std::string Stamp(std::chrono::system_clock::duration ago) {
  auto at = std::chrono::system_clock::now() - ago;
  std::string text = VSMyBuff::FormatLocalTime(at);
  // The stored form has whole seconds; add the fraction so half-second cases can be written.
  auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count() %
      1000000;
  // A point, six digits and the terminator take 8 of the 16 bytes. The zeros in front matter:
  // without them 5000 microseconds would read as .5 and not as .005.
  char buf[16];
  std::snprintf(buf, sizeof buf, ".%06lld", static_cast<long long>(micros));
  return text + buf;
}

std::string Stored(std::initializer_list<std::pair<int, std::string>> entries) {
  // Starting from an explicit array makes an empty list come out as [] and not as null. The
  // ordered type keeps ID ahead of TimeOfReceipt, as in the text the manager writes.
  nlohmann::ordered_json saved = nlohmann::ordered_json::array();
  for (auto& [id, stamp] : entries) saved.push_back({{"ID", id}, {"TimeOfReceipt", stamp}});
  return nlohmann::ordered_json{{"buffSave", saved}}.dump();
}

// The manager with its two containers and a cell template; its first frame runs the restore.
VSMyBuff& MakeManager(TestWorld& world, std::vector<VSBuff*> passives) {
  Engine::RegisterTemplate(kCell, [](SceneObject& root) {
    auto* ui = root.AddComponent<VSBuffUI>();
    ui->iconsBuff = root.CreateChild("Icon").AddComponent<ui::Image>();
    ui->timerBuff = root.CreateChild("Timer").AddComponent<ui::Image>();
  });
  auto& object = CreateObject("Buffs");
  auto* manager = object.AddComponent<VSMyBuff>();
  manager->cellBuffTemplate = TemplateRef{kCell};
  manager->contentBuff = &object.CreateChild("Active");
  manager->ContentPassBuff = &object.CreateChild("Passive");
  // Has to be set before the step below, since the restore looks up each stored ID among these.
  // They are plain pointers, so the caller keeps the buffs alive as long as the manager.
  manager->pasBuff = std::move(passives);
  world.Step();
  return *manager;
}

class VSMyBuffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.OpenEmptyScene();
    // The lambda reads the fixture's field on each call, so a test changes the gameplay state
    // simply by assigning to it between steps.
    VSMyBuff::gameplayStateSource = [this] { return state; };
    // The two passives differ in kind as well as in ID. Two of the same kind would share one entry
    // and could not be told apart after a restore.
    passiveSpeed = MakeBuff("PassiveSpeed", BuffKind::SpeedFire, 3, 5, Use::Passive, 7);
    passiveSlow = MakeBuff("PassiveSlow", BuffKind::TimeDilation, 0.5f, 5, Use::Passive, 8);
  }

  // Called by each test and not by SetUp, so that a test can fill the store first. The leading ::
  // is needed, because inside the class the plain name finds only this member.
  VSMyBuff& MakeManager() { return ::MakeManager(world, {&passiveSpeed, &passiveSlow}); }

  // Counts the children of one container. Tests step the world after a removal before they count,
  // so that destroyed cells have left the hierarchy.
  int Cells(VSMyBuff& m, bool passive) const {
    return (passive ? m.ContentPassBuff : m.contentBuff)->GetTransform().ChildCount();
  }

  TestWorld world;
  GameplayState state = GameplayState::Lobby;
  VSBuff passiveSpeed, passiveSlow;
};

TEST_F(VSMyBuffTest, EachKindSumsIntoItsOwnTotalAndGetsACellUnderItsContainer) {
  VSMyBuff& m = MakeManager();
  EXPECT_EQ(m.SpeedFire() + m.BustDamage() + m.TimeDilation() + m.TimeStarKiller(), 0)
      << "nothing in force";
  m.AddBuff(MakeBuff("Speed", BuffKind::SpeedFire, 2));
  m.AddBuff(MakeBuff("Damage", BuffKind::BustDamage, 1.5f));
  // The way a buff is used, not its kind, picks the container: this one goes under ContentPassBuff
  // and the other three under contentBuff.
  m.AddBuff(MakeBuff("Slow", BuffKind::TimeDilation, 0.25f, 5, Use::Passive));
  m.AddBuff(MakeBuff("Star", BuffKind::StarKiller, 4));
  EXPECT_FLOAT_EQ(m.SpeedFire(), 2);
  EXPECT_FLOAT_EQ(m.BustDamage(), 1.5f);
  EXPECT_FLOAT_EQ(m.TimeDilation(), 0.25f);
  EXPECT_FLOAT_EQ(m.TimeStarKiller(), 4);
  EXPECT_EQ(Cells(m, false), 3);
  EXPECT_EQ(Cells(m, true), 1);
  EXPECT_EQ(m.createdCell.size(), 4u);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Info, "Add buff Slow"));
}

TEST_F(VSMyBuffTest, TheSameKindAgainExtendsTheEntryInForceWhateverItsSource) {
  VSMyBuff& m = MakeManager();
  VSBuff authored = MakeBuff("Speed", BuffKind::SpeedFire, 2, 5);
  m.AddBuff(authored);
  ASSERT_EQ(m.buff.size(), 1u);
  VSBuff& entry = *m.buff[0];
  EXPECT_NE(&entry, &authored) << "a private copy is in force";
  EXPECT_FLOAT_EQ(entry.maxTime(), 5);

  state = GameplayState::Game;
  world.StepSeconds(2.5);  // two passes: one and two seconds after the first frame
  // Two passes take one second each from 5. The remaining 3 differ from the span of 5, which lets
  // the merge below show which of them it builds on.
  EXPECT_FLOAT_EQ(entry.LifeTime(), 3);
  EXPECT_FLOAT_EQ(authored.LifeTime(), 5) << "the authored asset is never counted down";

  world.LogCapture().Clear();
  m.AddBuff(MakeBuff("Other speed", BuffKind::SpeedFire, 9, 3, Use::Passive));
  ASSERT_EQ(m.buff.size(), 1u) << "no second entry";
  EXPECT_EQ(Cells(m, false), 1);
  EXPECT_EQ(Cells(m, true), 0) << "no second cell";
  EXPECT_EQ(entry.TypeUseBuff, Use::Active) << "the entry keeps its own source";
  EXPECT_FLOAT_EQ(m.SpeedFire(), 2) << "and its own value";
  // 5 + 5 + 3 = 13. The 3 seconds that were left play no part; building on them would give a
  // smaller number.
  EXPECT_FLOAT_EQ(entry.maxTime(), 13) << "twice the old span plus the arriving life";
  EXPECT_FLOAT_EQ(entry.LifeTime(), 13);
  EXPECT_FALSE(world.LogCapture().Contains("Add buff")) << "nothing logged";
  // The cell refreshes its gauge in a frame of its own, so a step is needed before reading it: 13
  // of 13 is full.
  world.Step();
  auto* cell = m.contentBuff->GetTransform().GetChild(0)->Owner().GetComponent<VSBuffUI>();
  EXPECT_FLOAT_EQ(cell->timerBuff->fillAmount, 1) << "the gauge shows full again";
}

TEST_F(VSMyBuffTest, BuffsOnlyLoseTimeWhileALevelIsPlayed) {
  VSMyBuff& m = MakeManager();
  m.AddBuff(MakeBuff("Speed", BuffKind::SpeedFire, 2, 10));
  VSBuff& entry = *m.buff[0];
  // The state is changed while the buff is in force, and 3 s in each state would show up as lost
  // seconds if the count-down ran there.
  for (GameplayState outside :
       {GameplayState::Lobby, GameplayState::GenerationLevel, GameplayState::Boss,
        GameplayState::Win, GameplayState::Lose, GameplayState::Null}) {
    state = outside;
    world.StepSeconds(3);
    EXPECT_FLOAT_EQ(entry.LifeTime(), 10) << vs::GameplayStateName(outside);
  }
  world.StepSeconds(0.5);  // off the count-down's beat, so no pass sits on a boundary
  state = GameplayState::Game;
  world.StepSeconds(3);
  const float afterPlay = entry.LifeTime();
  EXPECT_FLOAT_EQ(afterPlay, 7) << "exactly one second per second of play";

  Time::SetTimeScale(0);  // the pause button
  // The world goes on stepping, but with a time scale of 0 no game time passes, so no pass of the
  // count-down comes due.
  world.StepSeconds(5);
  EXPECT_FLOAT_EQ(entry.LifeTime(), afterPlay) << "a paused game freezes the count-down";
  Time::SetTimeScale(1);

  world.Step();
  auto* cell = m.contentBuff->GetTransform().GetChild(0)->Owner().GetComponent<VSBuffUI>();
  // The gauge shows the time left over the full span: 7 of 10 gives 0.7.
  EXPECT_FLOAT_EQ(cell->timerBuff->fillAmount, entry.LifeTime() / 10);
}

TEST_F(VSMyBuffTest, TwoBuffsEndingInTheSameSecondBothLeaveWithTheirCells) {
  VSMyBuff& m = MakeManager();
  // The two that end together stand next to each other, with a longer one behind. A pass that
  // removed entries while walking forward could skip the neighbour of a removed one, and its buff
  // would stay on or miss a second.
  m.AddBuff(MakeBuff("Speed", BuffKind::SpeedFire, 2, 2));
  m.AddBuff(MakeBuff("Damage", BuffKind::BustDamage, 1, 2));
  m.AddBuff(MakeBuff("Slow", BuffKind::TimeDilation, 1, 3));
  state = GameplayState::Game;
  world.StepSeconds(2.5);  // two passes: the first two reach 0 together
  ASSERT_EQ(m.buff.size(), 1u);
  EXPECT_EQ(m.buff[0]->name, "Slow");
  EXPECT_FLOAT_EQ(m.buff[0]->LifeTime(), 1)
      << "the entry after the removed ones lost its second too";
  // The totals cover only buffs in force, so they fall back to 0 in the same pass that removes the
  // entries.
  EXPECT_EQ(m.SpeedFire(), 0);
  EXPECT_EQ(m.BustDamage(), 0);
  EXPECT_TRUE(world.LogCapture().Contains("Remove buff Speed"));
  EXPECT_TRUE(world.LogCapture().Contains("Remove buff Damage"));
  world.Step(2);
  EXPECT_EQ(Cells(m, false), 1) << "the cells of finished buffs are gone";
}

TEST_F(VSMyBuffTest, ClearDestroysEveryCellAndForgetsEveryBuff) {
  VSMyBuff& m = MakeManager();
  // One active and one passive buff put a cell in each container, so clearing only one of them
  // would be noticed.
  m.AddBuff(MakeBuff("Speed", BuffKind::SpeedFire, 2));
  m.AddPassBuff(passiveSlow);
  m.Clear();
  world.Step();
  EXPECT_TRUE(m.buff.empty());
  EXPECT_TRUE(m.createdCell.empty());
  EXPECT_EQ(Cells(m, false) + Cells(m, true), 0);
}

TEST_F(VSMyBuffTest, ASecondManagerIsDestroyedAndTheFirstKeepsServing) {
  VSMyBuff& first = MakeManager();
  auto* second = CreateObject("Second").AddComponent<VSMyBuff>();
  // The message is expected before any step, so the duplicate is recognised while it is being
  // added.
  EXPECT_TRUE(
      world.LogCapture().ContainsAt(LogLevel::Info, "Instance already exists, destroying object!"));
  world.Step();
  EXPECT_EQ(VSMyBuff::Instance.Get(), &first);
  EXPECT_NE(Engine::Get().FindObject("Second"), nullptr) << "only the component goes";
  // Only the component is removed because the object may carry others; the boss battle's
  // duplicate, by contrast, goes with its whole object.
  EXPECT_EQ(Engine::Get().FindObject("Second")->GetComponent<VSMyBuff>(), nullptr);
  (void)second;
}

// ---- passive buffs and the store ----------------------------------------------------------

TEST_F(VSMyBuffTest, PassiveBuffsRoundTripThroughTheStore) {
  {
    VSMyBuff& m = MakeManager();
    m.AddBuff(MakeBuff("Speed", BuffKind::BustDamage, 2));  // active: never stored
    m.AddPassBuff(passiveSlow);
    auto stored = nlohmann::json::parse(world.Store().LoadString("DataBuff", ""));
    ASSERT_EQ(stored["buffSave"].size(), 1u);
    EXPECT_EQ(stored["buffSave"][0]["ID"], 8);
    // The search is anchored at position 0, which makes it a test of how the text begins. The
    // stamp after it is the current time and cannot be compared here.
    EXPECT_EQ(world.Store()
                  .LoadString("DataBuff", "")
                  .rfind("{\"buffSave\":[{\"ID\":8,\"TimeOfReceipt\":\"", 0),
              0u)
        << "compact, members in order";
    // The first manager has to be gone before the next is made, or the new one would be taken for
    // a duplicate and destroyed.
    Destroy(m.Owner());
    world.Step();
  }
  VSMyBuff& next = MakeManager();
  ASSERT_EQ(next.buff.size(), 1u);
  EXPECT_EQ(next.buff[0]->TypeUseBuff, Use::Passive);
  EXPECT_FLOAT_EQ(next.TimeDilation(), 0.5f);
  // A restored passive buff lives by its stamp, so it has nearly the whole day of 86400 s left and
  // not the 5 s it was authored with.
  EXPECT_NEAR(next.buff[0]->LifeTime(), 86400, 1);
  EXPECT_EQ(Cells(next, true), 1);

  // The passive buff running out takes it out of the store.
  next.buff[0]->SetLifeTime(0);
  // No step is needed: setting the life to 0 removes the entry and rewrites the store at once, so
  // a reference to the buff must not be used after that call.
  EXPECT_TRUE(next.buff.empty());
  EXPECT_EQ(world.Store().LoadString("DataBuff", ""), "{\"buffSave\":[]}");
}

TEST(VSMyBuffPassiveTest, APassiveBuffLastsADayFromItsStamp) {
  struct Case {
    const char* what;
    std::chrono::seconds ago;
    bool restored;
    float life;
  };
  // The life left is 86400 less the age of the stamp: an hour gives 82800. At exactly a day
  // nothing is left and the entry is dropped, while an age below zero counts as zero.
  const Case cases[] = {
      {"a day ago", std::chrono::seconds(86400), false, 0},
      {"more than a day ago", std::chrono::seconds(90000), false, 0},
      {"an hour ago", std::chrono::seconds(3600), true, 82800},
      {"in the future (clock set back): no longer than a fresh stamp", -std::chrono::seconds(100),
       true, 86400},
  };
  for (const Case& c : cases) {
    // A world per case gives each one an empty store and log and a manager that meets no earlier
    // instance.
    TestWorld world;
    world.OpenEmptyScene();
    VSMyBuff::gameplayStateSource = [] { return GameplayState::Lobby; };
    VSBuff passive = MakeBuff("Passive", BuffKind::SpeedFire, 3, 5, Use::Passive, 7);
    world.Store().SaveString("DataBuff", Stored({{7, Stamp(c.ago)}}));
    VSMyBuff& m = MakeManager(world, {&passive});
    ASSERT_EQ(m.buff.size(), c.restored ? 1u : 0u) << c.what;
    if (c.restored) {
      // The clock runs on between writing the stamp and restoring it, hence the tolerance of one
      // second.
      EXPECT_NEAR(m.buff[0]->LifeTime(), c.life, 1.0f) << c.what;
      EXPECT_FLOAT_EQ(passive.LifeTime(), m.buff[0]->LifeTime())
          << "the restore writes the template's life";
    }
  }
}

// A save as earlier builds wrote it: local wall time, "YYYY-MM-DD HH:MM:SS".
TEST_F(VSMyBuffTest, AStampInTheStoredFormatOfEarlierBuildsRestoresAndIsWrittenTheSameWay) {
  // A fixed zone and a fixed clock make the stamps predictable, so the stored text can be compared
  // character by character.
  ASSERT_TRUE(tovu::TovuTime::SetLocalZone("Europe/Moscow"));
  // 2026-12-24 12:00:00 in Moscow (09:00:00 UTC): two hours after the stamp.
  tovu::TovuTime::SetNowSource(
      [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'798'102'800)); });
  world.Store().SaveString("DataBuff",
                           R"({"buffSave":[{"ID":7,"TimeOfReceipt":"2026-12-24 10:00:00"}]})");
  VSMyBuff& m = MakeManager();
  ASSERT_EQ(m.buff.size(), 1u);
  EXPECT_FLOAT_EQ(m.buff[0]->LifeTime(), 86400 - 7200);
  m.AddPassBuff(passiveSlow);
  // A save writes the current time for each passive buff in force, so the entry with ID 7 moves
  // from 10:00 to 12:00 although only ID 8 was added.
  EXPECT_EQ(world.Store().LoadString("DataBuff", ""),
            R"({"buffSave":[{"ID":7,"TimeOfReceipt":"2026-12-24 12:00:00"},)"
            R"({"ID":8,"TimeOfReceipt":"2026-12-24 12:00:00"}]})");
  // Both settings are static and not part of the fixture, so the test itself puts them back for
  // the tests that follow.
  tovu::TovuTime::SetNowSource(nullptr);
  tovu::TovuTime::SetLocalZone("");
}

TEST_F(VSMyBuffTest, HalfASecondShortOfADayGivesExactlyOneSecond) {
  passiveSpeed.lifeTime = 5;
  // An age of 86399.5 s is cut to 86399, which leaves 1. Rounding it would give 86400 and drop the
  // entry.
  world.Store().SaveString("DataBuff", Stored({{7, Stamp(std::chrono::milliseconds(86399500))}}));
  VSMyBuff& m = MakeManager();
  ASSERT_EQ(m.buff.size(), 1u);
  EXPECT_FLOAT_EQ(m.buff[0]->LifeTime(), 1);
  EXPECT_FLOAT_EQ(m.buff[0]->maxTime(), 1) << "an authored span of 0 makes the span the life";
}

TEST_F(VSMyBuffTest, ARestoreKeepsTheStoreUntilTheNextSaveWhichRestampsEveryPassiveBuff) {
  const std::string old = Stamp(std::chrono::hours(5));
  // Only ID 7 can come back: 99 is not among the templates, and a stamp 30 hours old is past its
  // day.
  const std::string stored = Stored({{7, old}, {99, old}, {8, Stamp(std::chrono::hours(30))}});
  world.Store().SaveString("DataBuff", stored);
  VSMyBuff& m = MakeManager();
  ASSERT_EQ(m.buff.size(), 1u) << "unknown ID skipped, expired entry skipped";
  // Skipped entries therefore stay in the stored text until something triggers a save.
  EXPECT_EQ(world.Store().LoadString("DataBuff", ""), stored)
      << "nothing written during the restore";

  // This is a kind not yet in force, so it gets its own entry and triggers the save; 99 and the
  // expired stamp for 8 are gone from the text afterwards.
  m.AddPassBuff(MakeBuff("Damage", BuffKind::BustDamage, 1, 5, Use::Passive, 8));
  auto saved = nlohmann::json::parse(world.Store().LoadString("DataBuff", ""))["buffSave"];
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0]["ID"], 7);
  EXPECT_EQ(saved[1]["ID"], 8);
  EXPECT_EQ(saved[0]["TimeOfReceipt"], saved[1]["TimeOfReceipt"]) << "one stamp for the whole save";
  VSMyBuff::LocalTime restamped;
  ASSERT_TRUE(VSMyBuff::ParseLocalTime(saved[0]["TimeOfReceipt"].get<std::string>(), restamped));
  // The restored buff's stamp jumps from five hours ago to now; the 2 s allow for dropped
  // fractions and the running time of the test.
  EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - restamped),
            std::chrono::seconds(2));
}

TEST(VSMyBuffPassiveTest, StoredTextThatDoesNotParseRestoresNothingButTheCountDownStillRuns) {
  // From the outside in: text that is not JSON, a root that is no object, a buffSave that is no
  // array, and an entry with a bad ID.
  const char* bad[] = {"{not json", "[1,2,3]", "{\"buffSave\":\"nope\"}",
                       "{\"buffSave\":[{\"ID\":\"seven\"}]}"};
  for (const char* text : bad) {
    TestWorld caseWorld;
    caseWorld.OpenEmptyScene();
    GameplayState caseState = GameplayState::Game;
    VSMyBuff::gameplayStateSource = [&caseState] { return caseState; };
    caseWorld.Store().SaveString("DataBuff", text);
    VSMyBuff& m = MakeManager(caseWorld, {});
    EXPECT_TRUE(m.buff.empty()) << text;
    EXPECT_TRUE(caseWorld.LogCapture().ContainsAt(LogLevel::Error, "\"DataBuff\"")) << text;
    m.AddBuff(MakeBuff("Speed", BuffKind::SpeedFire, 2, 5));
    // Two passes bring 5 down to 3. The restore and the count-down both begin with the manager, so
    // a failed restore must not keep the second from starting.
    caseWorld.StepSeconds(2.5);
    ASSERT_EQ(m.buff.size(), 1u);
    EXPECT_FLOAT_EQ(m.buff[0]->LifeTime(), 3) << "count-down running after " << text;
  }
}

TEST_F(VSMyBuffTest, AStampThatIsNoDateSkipsOnlyItsEntry) {
  // The stamp is a readable date but not in the stored form, so it is refused and not guessed at.
  // The good entry comes second to show that reading goes on.
  world.Store().SaveString("DataBuff",
                           Stored({{7, "31.12.2024 10:00"}, {8, Stamp(std::chrono::hours(1))}}));
  VSMyBuff& m = MakeManager();
  ASSERT_EQ(m.buff.size(), 1u);
  EXPECT_EQ(m.buff[0]->ID, 8);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "31.12.2024 10:00"));
}

TEST(VSMyBuffPassiveTest, ABadStoredEntryIsReportedAndDroppedAndTheOthersRestored) {
  // Every case stores its entry first and a good passive buff of another kind after it.
  struct Case {
    const char* what;
    nlohmann::json entry;
    bool restored;         // whether the entry itself comes back
    const char* reported;  // what the error line says, or null for none
  };
  // The tested entry is stored first, so the errors name buffSave[0]. The ID 4294967303 is 2^32 +
  // 7: cut to 32 bits it would become 7 and pass for a real buff, which is why the range is
  // checked before narrowing.
  const Case cases[] = {
      {"the last second of year 9999: stamped in the future",
       {{"ID", 7}, {"TimeOfReceipt", "9999-12-31 23:59:59"}},
       true,
       nullptr},
      {"year 1700",
       {{"ID", 7}, {"TimeOfReceipt", "1700-01-01 00:00:00"}},
       false,
       "buffSave[0].TimeOfReceipt: \"1700-01-01 00:00:00\" is no date from 1970 to 9999"},
      {"the first day of 1970: long expired",
       {{"ID", 7}, {"TimeOfReceipt", "1970-01-02 00:00:00"}},
       false,
       nullptr},
      {"30 February",
       {{"ID", 7}, {"TimeOfReceipt", "2024-02-30 10:00:00"}},
       false,
       "buffSave[0].TimeOfReceipt"},
      {"an ID that is text",
       {{"ID", "seven"}, {"TimeOfReceipt", "2024-01-01 10:00:00"}},
       false,
       "buffSave[0].ID: expected number, got string"},
      {"an ID past 32 bits",
       {{"ID", 4294967303LL}, {"TimeOfReceipt", "2024-01-01 10:00:00"}},
       false,
       "buffSave[0].ID: number 4294967303 out of range"},
      {"no stamp", {{"ID", 7}}, false, "buffSave[0].TimeOfReceipt: missing"},
      {"a stamp that is a number",
       {{"ID", 7}, {"TimeOfReceipt", 20240101}},
       false,
       "buffSave[0].TimeOfReceipt: expected string, got number"},
      {"a long stamp is cut short in the report",
       {{"ID", 7}, {"TimeOfReceipt", std::string(5000, '9')}},
       false,
       "\"9999999999999999999999999999999999999999...\" is no date"},
      {"an entry that is no object", 7, false, "buffSave[0]: expected object, got number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld world;
    world.OpenEmptyScene();
    VSMyBuff::gameplayStateSource = [] { return GameplayState::Lobby; };
    VSBuff speed = MakeBuff("Speed", BuffKind::SpeedFire, 3, 5, Use::Passive, 7);
    VSBuff slow = MakeBuff("Slow", BuffKind::TimeDilation, 0.5f, 5, Use::Passive, 8);
    // A different kind and ID from the tested entry, so the two cannot merge or hide one another.
    nlohmann::json good = {{"ID", 8}, {"TimeOfReceipt", Stamp(std::chrono::hours(1))}};
    const std::string stored = nlohmann::json{{"buffSave", {c.entry, good}}}.dump();
    world.Store().SaveString("DataBuff", stored);
    VSMyBuff& m = MakeManager(world, {&speed, &slow});

    ASSERT_EQ(m.buff.size(), c.restored ? 2u : 1u);
    EXPECT_FLOAT_EQ(m.TimeDilation(), 0.5f) << "the good entry is kept";
    // The good entry was stored last and is therefore the last in force: 86400 - 3600 = 82800.
    EXPECT_NEAR(m.buff.back()->LifeTime(), 82800, 1);
    // This matters for the stamp from year 9999, whose life would otherwise reach far beyond one
    // day.
    for (const auto& b : m.buff)
      EXPECT_LE(b->LifeTime(), VSMyBuff::PassiveLifeSeconds) << "no longer than a fresh buff";
    const auto errors = world.LogCapture().Texts(LogLevel::Error);
    if (c.reported) {
      // One bad entry gives exactly one line, which names both the store key and the path to the
      // field.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("\"DataBuff\""), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(c.reported), std::string::npos) << errors[0];
    } else {
      // The message after << is evaluated only if the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(errors.empty()) << errors.front();
    }
    // Dropping a bad entry does not rewrite the save, so its text is still there to be looked at.
    EXPECT_EQ(world.Store().LoadString("DataBuff", ""), stored) << "nothing written meanwhile";
  }
}

TEST_F(VSMyBuffTest, TwoStoredEntriesOfOneKindRestoreOnceAndNeverStackPastADay) {
  const std::string stamp = Stamp(std::chrono::seconds(10));
  // Adding the same kind twice through AddBuff would extend the span. On a restore the second
  // entry is refused with an error instead, so the life stays at 86400 - 10 = 86390.
  world.Store().SaveString("DataBuff", Stored({{7, stamp}, {7, stamp}}));
  VSMyBuff& m = MakeManager();
  ASSERT_EQ(m.buff.size(), 1u);
  EXPECT_NEAR(m.buff[0]->LifeTime(), 86390, 1);
  EXPECT_NEAR(m.buff[0]->maxTime(), 86390, 1);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Error, "a second SpeedFire entry (ID 7)"));
}

TEST(VSMyBuffTimeText, StoredTextRoundTripsThroughItsReaderAndWriter) {
  // The reader and writer treat a stamp as plain text: the fraction comes back as written, and a
  // negative ID is kept too.
  const VSMyBuff::SaveData data{{{7, "2024-03-01 10:00:00"}, {-3, "2030-12-31 23:59:59.5"}}};
  const std::string text = VSMyBuff::WriteSaveText(data);
  EXPECT_EQ(text,
            "{\"buffSave\":[{\"ID\":7,\"TimeOfReceipt\":\"2024-03-01 10:00:00\"},"
            "{\"ID\":-3,\"TimeOfReceipt\":\"2030-12-31 23:59:59.5\"}]}");
  EXPECT_EQ(VSMyBuff::ReadSaveText(text), data);
  // No buffs still gives an object with an empty array, the same text that remains when the last
  // passive buff runs out.
  EXPECT_EQ(VSMyBuff::WriteSaveText({}), "{\"buffSave\":[]}");
}

TEST(VSMyBuffPassiveTest, ShortOrEmptyStoredTextRestoresNothingQuietly) {
  // A lone "{" is no more valid than "{not json" above, yet it is taken as no save at all and logs
  // nothing. A missing buffSave is quiet as well.
  for (const char* text : {"", "{", "{\"buffSave\":[]}", "{}"}) {
    TestWorld caseWorld;
    caseWorld.OpenEmptyScene();
    VSMyBuff::gameplayStateSource = [] { return GameplayState::Lobby; };
    caseWorld.Store().SaveString("DataBuff", text);
    VSMyBuff& m = MakeManager(caseWorld, {});
    EXPECT_TRUE(m.buff.empty()) << text;
    EXPECT_EQ(caseWorld.LogCapture().Count(LogLevel::Error), 0) << text;
  }
}

TEST(VSMyBuffTimeText, LocalTimeRoundTripsAndRejectsOtherShapes) {
  auto now = std::chrono::system_clock::now();
  VSMyBuff::LocalTime back;
  ASSERT_TRUE(VSMyBuff::ParseLocalTime(VSMyBuff::FormatLocalTime(now), back));
  // The written form drops the fraction, so the time read back is less than a second behind, and
  // the cast cuts that to 0.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(now - back).count(), 0);
  VSMyBuff::LocalTime plain, fraction;
  ASSERT_TRUE(VSMyBuff::ParseLocalTime("2024-03-01 10:00:00", plain));
  ASSERT_TRUE(VSMyBuff::ParseLocalTime("2024-03-01 10:00:00.25", fraction));
  EXPECT_EQ(fraction - plain, std::chrono::milliseconds(250));
  ASSERT_TRUE(VSMyBuff::ParseLocalTime("9999-12-31 23:59:59.9999999", back)) << "the last year";
  // The seventh digit is cut off, not rounded. The result ends in .999999, one microsecond before
  // the next second; rounding up would carry it into year 10000.
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(back) + std::chrono::seconds(1) - back,
            std::chrono::microseconds(1));
  // Wrong shapes come with right shapes that name no real moment: month 13, 29 February in a
  // common year, 31 April, hour 24. Years before 1970 are refused, and so are a signed year and a
  // point with no digits after it.
  for (const char* bad :
       {"", "2024-13-01 10:00:00", "2024-01-01", "2024-01-01 10:00:00 PM", "yesterday",
        "2024-01-01 10:00:00.", "2023-02-29 10:00:00", "2024-04-31 10:00:00", "2024-01-01 24:00:00",
        "1969-12-31 10:00:00", "1700-01-01 00:00:00", "0000-01-01 00:00:00", "+999-01-01 00:00:00"})
    EXPECT_FALSE(VSMyBuff::ParseLocalTime(bad, back)) << bad;
}

TEST(VSMyBuffTimeText, LifeLeftIsADayLessTheWholeSecondsAndNeverOverflows) {
  using std::chrono::microseconds;
  using std::chrono::seconds;
  // The function takes the current time as an argument, so a fixed one gives exact results without
  // tolerances.
  const VSMyBuff::LocalTime now{seconds(1'700'000'000)};
  // The distance from the earliest to the latest moment does not fit in a signed 64-bit count, so
  // the function cannot simply subtract one from the other for these pairs.
  const VSMyBuff::LocalTime earliest = VSMyBuff::LocalTime::min();
  const VSMyBuff::LocalTime latest = VSMyBuff::LocalTime::max();
  struct Case {
    VSMyBuff::LocalTime receipt, at;
    long long left;
  };
  // 1.5 s counts as 1 and leaves 86399; 86399.5 s leaves 1; a full day leaves 0. A receipt later
  // than the current time gives the full 86400, however far ahead it lies.
  const Case cases[] = {
      {now, now, 86400},
      {now - microseconds(1'500'000), now, 86399},  // whole seconds, truncated
      {now - seconds(86399) - microseconds(500'000), now, 1},
      {now - seconds(86400), now, 0},
      {now + seconds(100), now, 86400},  // the clock was set back
      {latest, now, 86400},
      {earliest, now, 0},
      {earliest, latest, 0},  // a span past 64 bits is long expired
      {latest, earliest, 86400},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VSMyBuff::PassiveLifeLeft(c.receipt, c.at), c.left)
        << c.receipt.time_since_epoch().count() << " at " << c.at.time_since_epoch().count();
}

// ---- the buff asset
// ------------------------------------------------------------------------------

TEST(VSBuffAssetTest, ReadsEachKindByNumberOrNameAndNamesABadField) {
  TestWorld world;
  VSBuff b;
  // One enum is given by name and the other by number, since both forms are accepted; 1 stands for
  // Passive.
  nlohmann::json j = {{"ID", 3},
                      {"lifeTime", 8},
                      {"MultiplierValue", 1.5},
                      {"TypeBuff", "TimeDilation"},
                      {"TypeUseBuff", 1},
                      {"color", {0.2, 0.4, 1}},
                      {"icons", "Star"},
                      {"_maxTime", 2}};
  engine::json::Read(j, b);
  EXPECT_EQ(b.ID, 3);
  EXPECT_EQ(b.TypeBuff, BuffKind::TimeDilation);
  EXPECT_EQ(b.TypeUseBuff, Use::Passive);
  ASSERT_TRUE(b.color);
  EXPECT_FLOAT_EQ(b.color->color.b, 1);
  ASSERT_TRUE(b.icons);
  b.Init();
  // Init adds the life to the authored span, 2 + 8 = 10, and starts the buff with that whole span
  // left.
  EXPECT_FLOAT_EQ(b.maxTime(), 10);
  EXPECT_FLOAT_EQ(b.LifeTime(), 10);

  struct Bad {
    nlohmann::json j;
    const char* field;
  };
  // Each case has a single fault, so the path in the error can be checked exactly. The first two
  // show that MultiplierValue and TypeBuff are required; the others hold a number, name or colour
  // part that is not accepted.
  const Bad bad[] = {
      {{{"TypeBuff", 0}}, "MultiplierValue"},
      {{{"MultiplierValue", 1}}, "TypeBuff"},
      {{{"MultiplierValue", 1}, {"TypeBuff", 4}}, "TypeBuff"},
      {{{"MultiplierValue", 1}, {"TypeBuff", "Faster"}}, "TypeBuff"},
      {{{"MultiplierValue", 1}, {"TypeBuff", 0}, {"TypeUseBuff", 2}}, "TypeUseBuff"},
      {{{"MultiplierValue", 1}, {"TypeBuff", 0}, {"icons", "Moon"}}, "icons"},
      {{{"MultiplierValue", 1}, {"TypeBuff", 0}, {"color", {2, 0, 0}}}, "color"},
  };
  for (const Bad& c : bad) {
    VSBuff out;
    try {
      engine::json::Read(c.j, out);
      // Reached only if the reader threw nothing. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << c.j.dump() << " was accepted";
    } catch (const engine::json::FieldError& e) {
      EXPECT_EQ(e.Path(), c.field) << c.j.dump() << ": " << e.what();
    }
  }
}

TEST(VSBuffAssetTest, LoadByNameGivesTheSharedAssetNamedAfterIt) {
  TestWorld world;
  // Resources are shared by the whole process, so they are emptied before and after; a leftover
  // asset could otherwise answer a later lookup.
  Resources::Clear();
  auto asset = std::make_shared<VSBuff>(MakeBuff("", BuffKind::BustDamage, 1));
  Resources::Put<VSBuff>("BuffTestDamage", asset);
  // The same pointer comes back, not a copy, so a change made through it is seen by each user of
  // the asset.
  EXPECT_EQ(VSBuff::Load("BuffTestDamage"), asset.get());
  EXPECT_EQ(asset->name, "BuffTestDamage");
  // Set up just before the failing lookup, so the line it finds comes from that call.
  Log::Capture capture;
  EXPECT_EQ(VSBuff::Load("BuffTestMissing"), nullptr);
  EXPECT_TRUE(capture.ContainsAt(LogLevel::Error, "BuffTestMissing"));
  Resources::Clear();
}

// ---- the floating pick-up
// -------------------------------------------------------------------------

TEST_F(VSMyBuffTest, AFloatingPickUpGrantsItsBuffOnlyToATank) {
  VSMyBuff& m = MakeManager();
  auto& pickUp = CreateObject("PickUp");
  auto* objects = pickUp.AddComponent<vs::VSBuffObjects>();
  objects->mesh = &pickUp.CreateChild("Mesh");
  objects->postY = AnimationCurve::Linear(0, 0, 1, 1);
  // The authored life of 30 differs from the 5 expected after Init, which shows that a pick-up
  // sets its own.
  VSBuff authored = MakeBuff("Damage", BuffKind::BustDamage, 2, 30);
  objects->Init(authored);
  EXPECT_FLOAT_EQ(objects->buff->lifeTime, 5) << "a pick-up's buff lives 5 s";

  world.StepSeconds(1);
  EXPECT_NEAR(pickUp.GetTransform().Position().z, 2, 0.05) << "2 units per second forward";

  auto& wall = CreateObject("Wall");
  wall.SetTag("Wall");
  auto* wallCollider = wall.AddComponent<BoxCollider>();
  // The contact is reported by calling the handler directly, so the test depends on the tag and
  // not on the colliders meeting.
  objects->OnTriggerEnter(*wallCollider);
  EXPECT_TRUE(m.buff.empty()) << "only a tank collects it";

  auto& tank = CreateObject("Tank");
  tank.SetTag("Tank");
  auto* tankCollider = tank.AddComponent<BoxCollider>();
  objects->OnTriggerEnter(*tankCollider);
  // A second contact arrives before a step has removed the pick-up, so the object itself has to
  // remember that it was collected.
  objects->OnTriggerEnter(*tankCollider);
  ASSERT_EQ(m.buff.size(), 1u) << "granted once";
  EXPECT_FLOAT_EQ(m.BustDamage(), 2);
  // This is the check that proves a single grant. A second one would merge into the same entry and
  // still leave one buff, but with 5 + 5 + 5 = 15 seconds.
  EXPECT_FLOAT_EQ(m.buff[0]->LifeTime(), 5);
  EXPECT_TRUE(world.LogCapture().ContainsAt(LogLevel::Info, "Added buff BustDamage"));
  world.Step();
  EXPECT_EQ(Engine::Get().FindObject("PickUp"), nullptr);
}

}  // namespace

namespace {

TEST(VSMyBuffGameplayTest, TheCountDownFollowsTheGameplayManagersState) {
  TestWorld world;
  world.OpenEmptyScene();
  // No state source is set in this test: the buffs have to follow the real manager, which is
  // created before them.
  auto* manager = CreateObject("GameManager").AddComponent<vs::ZRGameManager>();
  VSMyBuff& m = MakeManager(world, {});
  ASSERT_EQ(vs::ZRGameManager::CurrentState(), GameplayState::Lobby);
  m.AddBuff(MakeBuff("Speed", BuffKind::SpeedFire, 2, 10));
  // Stopping half a second after a pass keeps the later checks away from the moment when a pass
  // falls due.
  world.StepSeconds(2.5);
  EXPECT_FLOAT_EQ(m.buff[0]->LifeTime(), 10) << "the lobby freezes buffs";
  manager->SetGameplayState(GameplayState::Game);
  world.Step();
  ASSERT_EQ(vs::ZRGameManager::CurrentState(), GameplayState::Game);
  world.StepSeconds(2);
  // Two seconds of play bring two passes, 10 - 2 = 8; the time spent in the lobby is not made up
  // for.
  EXPECT_FLOAT_EQ(m.buff[0]->LifeTime(), 8);
}

}  // namespace
