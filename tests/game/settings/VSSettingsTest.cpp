/*
 * Checks that the music, sound and vibration toggles act on the audio source, the listener and the
 * haptics switch, and what is left of each choice after a restart. A SettingsRun is one start of
 * the game on a given store file, so a restart is played by ending one run and opening another on
 * the same file. Tests click toggles and compare three things: the toggle, the component it works
 * and the stored key. The sounds setting also governs the music, both at once and at the next
 * start.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/game/GameMusic.hpp"
#include "content/game/GameUi.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/audio/QLAmdiendManager.hpp"
#include "game/gameplay/VSHaptics.hpp"
#include "game/settings/VSSettings.hpp"
#include "game/ui/VSUIToggle.hpp"
#include "services/haptics/Haptics.hpp"
#include "support/TestWorld.hpp"

using namespace engine;
using testing_support::TestWorld;
using vs::VSSettings;

namespace {

// The game's panels with their settings, an audio listener and the music, built the way the
// game scene builds them, on a store that outlives the run.
struct SettingsRun {
  explicit SettingsRun(const std::filesystem::path& storeFile, bool withListener = true) {
    // Must come before the scene loads, because the settings take their stored values as the scene
    // starts.
    world.Engine().SetStore(KeyValueStore::Open(storeFile));
    const char* name = withListener ? "SettingsWithListener" : "SettingsWithoutListener";
    // Registrations outlive a run, so a second run finds the name taken and reuses it. The builder
    // captured withListener when it was registered, which is why the two variants need different
    // names.
    if (!Engine::SceneRegistered(name))
      Engine::RegisterScene(name, [withListener](Scene& s) {
        if (withListener) s.CreateObject("Main Camera").AddComponent<AudioListener>();
        const auto ui = content::game::BuildGameUi(s, nullptr);
        // The panels and the music come from separate builders, so the settings are given their
        // music here.
        ui.settings->musicListener = content::game::AddGameMusic(s);
      });
    world.Engine().LoadFirstScene(name);
    world.Step();
    settings = world.Engine().FindObjectOfType<VSSettings>();
    music = world.Engine().FindObjectOfType<vs::QLAmdiendManager>()->source.Get();
    listener = world.Engine().FindObjectOfType<AudioListener>();
  }
  vs::VSUIToggle& Music() { return *settings->toggleMusic; }
  vs::VSUIToggle& Sound() { return *settings->allSoundsToggle; }
  vs::VSUIToggle& Vibration() { return *settings->vibrationToggle; }
  // A missing key reads as on, so a true result alone does not prove that anything was written;
  // the first test checks HasKey as well.
  bool Stored(const char* key) { return world.Store().LoadBool(key, true); }

  TestWorld world;
  VSSettings* settings = nullptr;
  AudioSource* music = nullptr;
  // Stays null in a run built without a listener.
  AudioListener* listener = nullptr;
};

class VSSettingsTest : public ::testing::Test {
 protected:
  ~VSSettingsTest() override {
    // The error code overload keeps a failed clean-up from throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_ = testing_support::MakeTempDir("vardo-settings");
  // Built from dir_, so it has to be declared after it.
  std::filesystem::path store_ = dir_ / "store.db";
};

TEST_F(VSSettingsTest, FirstStartWithNothingStoredHasEverythingOnAndStoresIt) {
  SettingsRun run(store_);
  ASSERT_NE(run.settings, nullptr);
  EXPECT_TRUE(run.Music().CurrentState());
  EXPECT_TRUE(run.Sound().CurrentState());
  EXPECT_TRUE(run.Vibration().CurrentState());
  EXPECT_TRUE(run.music->Enabled());
  EXPECT_TRUE(run.listener->Enabled());
  EXPECT_TRUE(services::Haptics::HapticsActive());
  for (const char* key : {"isMusic", "isSound", "isVibro"}) {
    EXPECT_TRUE(run.world.Store().HasKey(key)) << key;
    EXPECT_TRUE(run.Stored(key)) << key;
  }
  run.world.StepSeconds(1);
  EXPECT_TRUE(run.music->IsPlaying());
  EXPECT_TRUE(run.world.LogCapture().ContainsAt(LogLevel::Info, "Vibration: True "));
}

TEST_F(VSSettingsTest, AfterARestartTheMusicFollowsTheSoundsSetting) {
  struct Case {
    const char* name;
    bool clickMusic, clickSound;  // switched off in the first run
    // Equals "sounds left on" in all three cases, whatever was done to the music.
    bool musicAfter;
  };
  const Case cases[] = {
      {"sounds off", false, true, false},
      {"music off, sounds on", true, false, true},
      {"both off", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts as a first run; removing a file that is not there is no error.
    std::filesystem::remove(store_);
    {
      // The inner block ends this run before the second one opens the same file.
      SettingsRun first(store_);
      if (c.clickMusic) first.Music().Click();
      if (c.clickSound) first.Sound().Click();
      // Within a run either click silences the music. In the case "music off, sounds on" it is off
      // here but on again after the restart.
      EXPECT_EQ(first.music->Enabled(), !c.clickMusic && !c.clickSound);
      EXPECT_EQ(first.listener->Enabled(), !c.clickSound);
    }
    SettingsRun second(store_);
    EXPECT_EQ(second.Sound().CurrentState(), !c.clickSound);
    EXPECT_EQ(second.listener->Enabled(), !c.clickSound);
    EXPECT_EQ(second.Music().CurrentState(), c.musicAfter);
    EXPECT_EQ(second.music->Enabled(), c.musicAfter);
    // The stored value is rewritten too: in the second case the player's "music off" is replaced
    // by on, not just passed over.
    EXPECT_EQ(second.Stored("isMusic"), c.musicAfter);
    second.world.StepSeconds(2);
    EXPECT_EQ(second.music->IsPlaying(), c.musicAfter);
  }
}

TEST_F(VSSettingsTest, WithoutAnAudioListenerSoundsLeaveTheMusicAlone) {
  SettingsRun run(store_, false);
  run.Sound().Click();
  // The same click with a listener present switches the music off as well, as the "sounds off"
  // case above shows.
  EXPECT_TRUE(run.Music().CurrentState());
  EXPECT_TRUE(run.music->Enabled());
  EXPECT_FALSE(run.Stored("isSound"));
  EXPECT_TRUE(run.Stored("isMusic"));
}

TEST_F(VSSettingsTest, VibrationToggleWorksTheHapticsSwitchLogsAndIsRestored) {
  {
    SettingsRun run(store_);
    // Starting up logs its own vibration line; clearing it lets the exact comparison below see
    // just the line from the click.
    run.world.LogCapture().Clear();
    // The counts are static and may hold plays from earlier tests.
    vs::VSHaptics::ResetCounts();
    run.Vibration().Click();
    EXPECT_FALSE(services::Haptics::HapticsActive());
    EXPECT_EQ(run.world.LogCapture().Texts(LogLevel::Info),
              std::vector<std::string>{"Vibration: False "});
    EXPECT_FALSE(run.Stored("isVibro"));
    // With the switch off the play is dropped before it is counted.
    vs::VSHaptics::Play(vs::VSHaptics::Type::Success);
    EXPECT_EQ(vs::VSHaptics::PlayedCount(vs::VSHaptics::Type::Success), 0);
  }
  // A new run starts with the switch on until the stored setting is applied.
  EXPECT_TRUE(services::Haptics::HapticsActive());
  SettingsRun run(store_);
  EXPECT_FALSE(run.Vibration().CurrentState());
  EXPECT_FALSE(services::Haptics::HapticsActive());
  run.Vibration().Click();
  EXPECT_TRUE(services::Haptics::HapticsActive());
  EXPECT_TRUE(run.world.LogCapture().ContainsAt(LogLevel::Info, "Vibration: True "));
  vs::VSHaptics::Play(vs::VSHaptics::Type::HeavyImpact);
  EXPECT_EQ(vs::VSHaptics::PlayedCount(vs::VSHaptics::Type::HeavyImpact), 1);
  EXPECT_EQ(services::Haptics::PulseCount(), 1);
  EXPECT_FALSE(services::Haptics::HasDevice());  // tests never open a controller
}

TEST_F(VSSettingsTest, DestroyedSettingsNoLongerListenToTheToggles) {
  SettingsRun run(store_);
  // Taken before the settings are destroyed, since Music() reaches the toggle through them. The
  // toggle itself lives on in the panel.
  vs::VSUIToggle& music = run.Music();
  run.world.Engine().Destroy(*run.settings);
  run.world.Step();
  // The click still reaches the toggle, but with no listener attached neither the music nor the
  // stored key changes.
  music.Click();
  EXPECT_TRUE(run.music->Enabled());
  EXPECT_TRUE(run.Stored("isMusic"));
}

}  // namespace
