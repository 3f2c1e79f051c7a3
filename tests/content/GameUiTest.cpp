// The game's panels as a player meets them: every label's text fits its box in both languages,
// the language switch changes the texts at once and is remembered, the developer keys are a
// debug build's (or --dev's) only, and the coin counter holds the largest balance.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/TovuSplashScreen.hpp"
#include "content/FrameworkUi.hpp"
#include "content/GameSceneFixture.hpp"
#include "content/Scenes.hpp"
#include "content/game/HouseAdsUi.hpp"
#include "content/game/StoreDialog.hpp"
#include "content/game/Texts.hpp"
#include "content/game/UpgradeRowLook.hpp"
#include "engine/Resources.hpp"
#include "engine/platform/CurrentPlatform.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/buffs/VSBuff.hpp"
#include "game/buffs/VSMyBuff.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/LevelObject.hpp"
#include "game/gameplay/VSDeveloperKeys.hpp"
#include "game/notifications/VSNotifications.hpp"
#include "game/onboarding/VSOnBoarding.hpp"
#include "game/ui/VSLanguage.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "game/upgrades/UpgradeUI.hpp"
#include "game/winscene/VSWinScene.hpp"
#include "monetisation/TovuDailyRewards.hpp"
#include "platform/desktop/SdlTextRasteriser.hpp"
#include "services/ads/HouseAds.hpp"
#include "settings/TovuUsesGameSettings.hpp"
#include "support/RecordingNotificationCenter.hpp"

namespace content_test {
namespace {

using namespace engine;
using content::game::UpgradeRowLook;
using vs::GameplayStatus;
using vs::Language;
using vs::VSLanguage;

// The system's locale is the default; these tests start from English whatever the machine says.
class EnglishLocale {
 public:
  EnglishLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      unsetenv(name);
    }
  }
  ~EnglishLocale() {
    for (const auto& [name, value] : saved_)
      if (value) setenv(name.c_str(), value->c_str(), 1);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class GameUi : public GameSceneWorld {
 protected:
  void SetUp() override { OpenGameWithUserSettings(); }
  // The player's own switches (sharing analytics) are started behind the splash, before the
  // game scene makes their rows.
  void OpenGameWithUserSettings() {
    content::RegisterFrameworkTemplates();
    tovu::TovuUsesGameSettings::Initialize();
    world.Step();
    OpenGame();
  }

  // The caption of a button, or the text of a label, found by its object's name.
  // Shown or not: a hidden panel's texts follow the language too.
  std::string TextOf(const std::string& name) {
    for (ui::Text* text : world.Engine().FindObjectsOfType<ui::Text>(true)) {
      const Transform* parent = text->GetTransform().Parent();
      if (text->Owner().Name() == name || (parent && parent->Owner().Name() == name))
        return text->text;
    }
    return "<no " + name + ">";
  }

  // Every label in sight whose text, as the renderer's font draws it (wrapped at its width
  // where it wraps), is wider or taller than its rect, or whose rect leaves the screen, and
  // every button caption that wraps onto a second line.
  std::vector<std::string> Misfits(const std::string& where) {
    std::vector<std::string> out;
    auto* fonts = dynamic_cast<desktop::SdlTextRasteriser*>(engine::platform::Current().text.get());
    if (!fonts) return {"no desktop fonts"};
    for (ui::Text* text : world.Engine().FindObjectsOfType<ui::Text>()) {
      if (text->text.empty() || text->color.a <= 0.01f) continue;
      auto* rect = text->Owner().GetComponent<ui::RectTransform>();
      if (!rect) continue;
      const Vec2 size = rect->Size();
      TTF_Font* font = fonts->Font(text->fontSize, text->bold);
      if (!font) {
        out.push_back("no font");
        break;
      }
      const Uint32 wrap = text->wrap ? static_cast<Uint32>(size.x) : 0;
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text->text.c_str(),
                                                      SDL_Color{255, 255, 255, 255}, wrap);
      if (!s) continue;
      // A button's caption reads on one line.
      const Transform* parent = text->GetTransform().Parent();
      const bool caption = text->Owner().Name() == "Caption" && parent &&
                           parent->Owner().GetComponent<ui::Button>() &&
                           text->text.find('\n') == std::string::npos;
      const bool fits = s->w <= size.x + 1 && s->h <= size.y + 1 &&
                        (!caption || s->h <= TTF_FontLineSkip(font) + 1);
      const std::string drawn = std::to_string(s->w) + "x" + std::to_string(s->h);
      SDL_FreeSurface(s);
      const Rect screen = rect->ScreenRect();
      // Wholly outside is out of sight (the drawer at rest); partly outside is cut off.
      const bool outOfSight = screen.XMax() <= 0 || screen.x >= 720 ||
                              screen.y + screen.height <= 0 || screen.y >= 1280;
      if (outOfSight) continue;
      const bool onScreen = screen.x >= -1 && screen.y >= -1 && screen.x + screen.width <= 721 &&
                            screen.y + screen.height <= 1281;
      if (!fits || !onScreen) {
        std::string misfit = where;
        misfit.append(": ").append(text->Owner().Name()).append(" \"").append(text->text);
        misfit.append("\" drawn ").append(drawn).append(" in ");
        misfit.append(std::to_string(static_cast<int>(size.x))).append("x");
        misfit.append(std::to_string(static_cast<int>(size.y)));
        if (!onScreen) misfit.append(" off screen");
        out.push_back(misfit);
      }
    }
    return out;
  }

  // Every label in sight that is not in the chosen language: in English one with a Cyrillic
  // letter, in Russian one the tables translate (as it stands, or as a filled format text such
  // as "DAY 1" of "DAY {0}").
  std::vector<std::string> WrongLanguage(const std::string& where) {
    std::vector<std::string> out;
    const bool russian = VSLanguage::Current() == Language::Russian;
    for (ui::Text* text : world.Engine().FindObjectsOfType<ui::Text>()) {
      const std::string& t = text->text;
      if (t.empty() || text->color.a <= 0.01f) continue;
      bool wrong = false;
      if (!russian) {
        for (std::size_t i = 0; i + 1 < t.size() && !wrong; ++i) {
          const auto lead = static_cast<unsigned char>(t[i]);
          wrong = lead == 0xD0 || lead == 0xD1;  // U+0400 to U+047F in UTF-8
        }
      } else {
        wrong = content::game::Tr(t) != t;
        for (const auto& [prefix, suffix] : TranslatedFormats())
          wrong = wrong || (t.size() > prefix.size() + suffix.size() && t.starts_with(prefix) &&
                            t.ends_with(suffix));
      }
      if (!wrong) continue;
      std::string line = where;
      line.append(": ").append(text->Owner().Name()).append(" \"").append(t).append("\"");
      out.push_back(std::move(line));
    }
    return out;
  }
  // The format texts the tables translate, as the text before and after their "{0}".
  static const std::vector<std::pair<std::string, std::string>>& TranslatedFormats() {
    static const auto formats = [] {
      std::vector<std::pair<std::string, std::string>> out;
      for (const auto& entry :
           std::filesystem::directory_iterator(engine::Resources::Root() / "texts")) {
        std::ifstream in(entry.path());
        const auto table = nlohmann::json::parse(in, nullptr, false);
        if (!table.is_object()) continue;
        for (const auto& [english, russian] : table.items()) {
          const std::size_t at = english.find("{0}");
          if (at == std::string::npos || !russian.is_string() || russian == english) continue;
          std::string prefix = english.substr(0, at);
          // "x{0}" and the like read the same in both languages.
          if (std::none_of(prefix.begin(), prefix.end(), [](char c) { return std::isalpha(c); }))
            continue;
          out.emplace_back(std::move(prefix), english.substr(at + 3));
        }
      }
      return out;
    }();
    return formats;
  }

  // On the panels in sight under the roots: two controls or labels whose boxes overlap (one
  // inside the other is a caption on its button, not a clash), and buttons a press at their
  // middle misses.
  std::vector<std::string> Crowding(const std::string& where,
                                    const std::vector<SceneObject*>& roots) {
    std::vector<std::string> out;
    struct Box {
      Transform* at;
      Rect rect;
    };
    std::vector<Box> boxes;
    auto underButton = [](const Transform& t) {
      for (const Transform* p = t.Parent(); p; p = p->Parent())
        if (p->Owner().GetComponent<ui::Button>()) return true;
      return false;
    };
    auto inRoots = [&](const Transform& t) {
      for (const Transform* p = &t; p; p = p->Parent())
        for (const SceneObject* root : roots)
          if (&p->Owner() == root) return true;
      return false;
    };
    auto add = [&](Component& c) {
      if (!inRoots(c.GetTransform())) return;
      auto* rect = c.Owner().GetComponent<ui::RectTransform>();
      if (!rect) return;
      const Rect r = rect->ScreenRect();
      if (r.XMax() <= 0 || r.x >= 720 || r.YMax() <= 0 || r.y >= 1280) return;
      boxes.push_back({&c.GetTransform(), r});
    };
    auto* events = world.Engine().GetSystem<ui::EventSystem>();
    if (!events) events = &world.Engine().AddSystem<ui::EventSystem>();
    for (ui::Button* button : world.Engine().FindObjectsOfType<ui::Button>()) {
      if (!button->IsActiveAndEnabled()) continue;
      add(*button);
      const Rect r = button->Owner().GetComponent<ui::RectTransform>()->ScreenRect();
      if (!boxes.empty() && boxes.back().at == &button->GetTransform() &&
          events->ButtonAt(r.Center()) != button)
        out.push_back(where + ": a press on " + button->Owner().Name() + " misses it");
    }
    for (ui::Text* text : world.Engine().FindObjectsOfType<ui::Text>())
      if (!text->text.empty() && text->color.a > 0.01f && !underButton(text->GetTransform()))
        add(*text);
    auto within = [](const Transform* inner, const Transform* outer) {
      for (const Transform* t = inner; t; t = t->Parent())
        if (t == outer) return true;
      return false;
    };
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const Rect& a = boxes[i].rect;
        const Rect& b = boxes[j].rect;
        const float w = std::min(a.XMax(), b.XMax()) - std::max(a.x, b.x);
        const float h = std::min(a.YMax(), b.YMax()) - std::max(a.y, b.y);
        if (w <= 1 || h <= 1 || within(boxes[i].at, boxes[j].at) ||
            within(boxes[j].at, boxes[i].at))
          continue;
        out.push_back(where + ": " + boxes[i].at->Owner().Name() + " overlaps " +
                      boxes[j].at->Owner().Name());
      }
    return out;
  }

  // Found by its name, shown or hidden.
  SceneObject& AnyNamed(const std::string& name) {
    for (auto* rect : world.Engine().FindObjectsOfType<ui::RectTransform>(true))
      if (rect->Owner().Name() == name) return rect->Owner();
    ADD_FAILURE() << "no " << name;
    return *Find("GameCanvas");
  }

  // Opens each panel a player can reach and collects the labels that do not fit.
  std::vector<std::string> MisfitsOnEveryPanel() {
    std::vector<std::string> all;
    auto check = [&](const std::string& where) {
      world.Step(2);
      for (auto& m : Misfits(where)) all.push_back(m);
      for (auto& m : WrongLanguage(where)) all.push_back(m);
    };
    // A modal panel: the labels fit, and nothing on it (or on the others given) is crowded.
    auto checkPanel = [&](const std::string& where, const std::vector<SceneObject*>& roots) {
      check(where);
      for (auto& m : Crowding(where, roots)) all.push_back(m);
    };
    const std::string language = VSLanguage::Code(VSLanguage::Current());
    Manager().SetCoins(INT_MAX);
    check("lobby");
    Ui().OpenUpgrade();
    world.StepSeconds(1);
    check("upgrades");
    Ui().OpenUpgrade();
    Ui().OpenPanelSettings(true);
    checkPanel("settings", {Ui().panelSettingsGame.Get()});
    Shot("settings-" + language);
    // The shop's other states: long prices, the thank-you once ads are gone, and the restore
    // button of a store that can restore.
    for (ui::Text* text : world.Engine().FindObjectsOfType<ui::Text>())
      if (text->Owner().Name() == "Price") text->text = "1 299,00 \u20bd";
    checkPanel("settings, prices", {Ui().panelSettingsGame.Get()});
    AnyNamed("RemoveAdsRow").SetActive(false);
    AnyNamed("AdsRemoved").SetActive(true);
    AnyNamed("RestorePurchasesButton").SetActive(true);
    checkPanel("settings, ads removed", {Ui().panelSettingsGame.Get()});
    Shot("settings-ads-removed-" + language);
    AnyNamed("RestorePurchasesButton").SetActive(false);
    AnyNamed("AdsRemoved").SetActive(false);
    AnyNamed("RemoveAdsRow").SetActive(true);
    Ui().OpenPanelSettings(false);
    Click("buttonDailyRewards");
    checkPanel("daily rewards", {&AnyNamed("panelDailyRewards")});
    Shot("daily-" + language);
    AnyNamed("panelDailyRewards").SetActive(false);
    content::game::StoreDialog::Open(
        {},
        {.title = "Remove ads",
         .description = "No more ads between levels. Rewarded ads stay for those who want them.",
         .priceString = "1 299,00 \u20bd"});
    if (auto* dialog = world.Engine().FindObjectOfType<content::game::StoreDialog>(); dialog) {
      checkPanel("store dialog", {dialog->panel.Get()});
      Shot("store-" + language);
      dialog->panel->SetActive(false);
    }
    // The house ads as drawn while no service drives them.
    auto* houseAds = world.Engine().FindObjectOfType<content::game::HouseAdsUi>(true);
    if (!houseAds) {
      content::game::HouseAdsUi::Ensure(std::make_shared<services::HouseAds>(0));
      houseAds = world.Engine().FindObjectOfType<content::game::HouseAdsUi>(true);
    }
    if (houseAds && houseAds->ads.expired()) {
      for (SceneObject* card : {houseAds->interstitial.Get(), houseAds->rewarded.Get()}) {
        card->SetActive(true);
        checkPanel("house ad " + card->Name(), {card});
        Shot("house-ad-" + card->Name() + "-" + language);
        card->SetActive(false);
      }
    }
    {
      // The duel's gauge, shown as a duel shows it.
      vs::VSWinScene* scene = vs::VSWinScene::Instance.Get();
      SceneObject* duel = scene ? scene->joystick.Get() : nullptr;
      EXPECT_NE(duel, nullptr) << "the duel is built with the game";
      if (duel) {
        // Held open: outside a duel's timer the scene would put the gauge away.
        scene->SetEnabled(false);
        duel->SetActive(true);
        if (scene->strikePanel) scene->strikePanel->SetActive(true);
        check("duel");
        Shot("duel-" + language);
        if (scene->strikePanel) scene->strikePanel->SetActive(false);
        duel->SetActive(false);
        scene->SetEnabled(true);
      }
    }
    for (GameplayStatus status :
         {GameplayStatus::Gameplay, GameplayStatus::TimerReady, GameplayStatus::LevelCompleted,
          GameplayStatus::LevelLose, GameplayStatus::PauseGame, GameplayStatus::BossScene,
          GameplayStatus::BossAttack, GameplayStatus::BossCompleted}) {
      Ui().SetGameState(status);
      // The completed panel with the banner along the bottom.
      if (houseAds && houseAds->banner && status == GameplayStatus::LevelCompleted)
        houseAds->banner->SetActive(true);
      const std::string where(vs::GameplayStatusName(status));
      if (status == GameplayStatus::LevelCompleted)
        checkPanel(where,
                   {Ui().panelCompletedUI.Get(), houseAds ? houseAds->banner.Get() : nullptr});
      else if (status == GameplayStatus::LevelLose)
        checkPanel(where, {Ui().panelLevelLose.Get()});
      else if (status == GameplayStatus::PauseGame)
        checkPanel(where, {Ui().panelPauseLevel.Get()});
      else
        check(where);
      if (status == GameplayStatus::LevelCompleted) Shot("completed-" + language);
      if (houseAds && houseAds->banner) houseAds->banner->SetActive(false);
    }
    // The buff row with every kind in it, active and passive, at the screen's left edge.
    Ui().SetGameState(GameplayStatus::Gameplay);
    for (const char* name :
         {"BuffSpeedFire", "BuffBustDamage", "BuffTimeDilation", "BuffStarKiller"})
      if (vs::VSBuff* buff = vs::VSBuff::Load(name)) {
        vs::VSBuff copy = *buff;
        copy.lifeTime = 100;
        vs::VSMyBuff::Instance->AddBuff(copy);
      }
    check("buffs");
    Shot("buffs-" + language);
    auto* onBoarding = world.Engine().FindObjectOfType<vs::VSOnBoarding>();
    for (std::size_t i = 0; onBoarding && i < onBoarding->onBoard.size(); ++i) {
      SceneObject* screen = onBoarding->onBoard[i].Get();
      if (!screen) continue;
      screen->SetActive(true);
      check("tutorial card " + std::to_string(i + 1));
      screen->SetActive(false);
    }
    return all;
  }

  // In the language the game was built in, then switched with every panel built, and back:
  // each label fits its box and speaks the language chosen.
  void CheckEveryPanelThroughTheSwitch() {
    // The days show as the daily module (started behind the splash) fills them.
    tovu::TovuDailyRewards::InstantiateSingleton(true);
    world.Step(3);
    const Language built = VSLanguage::Current();
    const Language other = built == Language::English ? Language::Russian : Language::English;
    for (Language language : {built, other, built}) {
      SCOPED_TRACE(VSLanguage::Code(language));
      VSLanguage::Set(language);
      const auto misfits = MisfitsOnEveryPanel();
      EXPECT_TRUE(misfits.empty()) << [&] {
        std::string all;
        for (const auto& m : misfits) all += m + "\n";
        return all;
      }();
    }
  }

  EnglishLocale english_;
};

TEST_F(GameUi, EveryLabelFitsItsBoxAndFollowsTheSwitchInEnglishAndInRussian) {
  CheckEveryPanelThroughTheSwitch();
}

TEST_F(GameUi, TheLanguageButtonSwitchesTheTextsOnScreenAndStoresTheChoice) {
  struct Case {
    const char* object;
    const char* english;
    const char* russian;
  };
  const Case cases[] = {
      {"StartButton", "PLAY", "ИГРАТЬ"},
      {"buttonUpgradeUI", "UPGRADES", "УЛУЧШЕНИЯ"},
      {"NextLevel", "LEVEL 1", "УРОВЕНЬ 1"},
      {"LanguageButton", "ENGLISH", "РУССКИЙ"},
  };
  ASSERT_EQ(VSLanguage::Current(), Language::English);
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.object), c.english) << c.object;

  Ui().OpenPanelSettings(true);
  world.Step();
  Click("LanguageButton");
  world.Step();
  EXPECT_EQ(world.Store().LoadString(VSLanguage::StoreKey, ""), "ru");
  Ui().OpenPanelSettings(false);
  world.Step(2);
  for (const Case& c : cases) EXPECT_EQ(TextOf(c.object), c.russian) << c.object;
  // A hidden panel's labels follow when it opens; the texts the game writes, at their next
  // change.
  EXPECT_EQ(TextOf("ResumeButton"), "RESUME \u25B6");
  Ui().SetGameState(GameplayStatus::PauseGame);
  world.Step();
  EXPECT_EQ(TextOf("ResumeButton"), "ДАЛЬШЕ \u25B6");
  Ui().SetGameState(GameplayStatus::LevelLose);
  EXPECT_EQ(Ui().loseReasonText->text, "Стена дошла до танков");

  Ui().SetGameState(GameplayStatus::MainMenu);
  Ui().OpenPanelSettings(true);
  world.Step();
  Click("LanguageButton");
  world.Step();
  EXPECT_EQ(TextOf("LanguageButton"), "ENGLISH");
  Ui().OpenPanelSettings(false);
  world.Step();
  EXPECT_EQ(TextOf("StartButton"), "PLAY");
  EXPECT_EQ(world.Store().LoadString(VSLanguage::StoreKey, ""), "en");
}

// A game started in Russian builds its panels in Russian, and the switch still turns the
// shop's, the about button's and the daily window's texts to English.
class GameUiStartedInRussian : public GameUi {
 protected:
  void SetUp() override {
    VSLanguage::Set(Language::Russian);
    OpenGameWithUserSettings();
  }
};

TEST_F(GameUiStartedInRussian, EveryLabelFitsItsBoxAndFollowsTheSwitchToEnglishAndBack) {
  CheckEveryPanelThroughTheSwitch();
}

// In a web page, which cannot remind anyone once closed, the settings say so under the reminder
// switch, in both languages and with room for it; the switch is stored and cancels what waits.
class GameUiInAPage : public GameUi {
 protected:
  void SetUp() override { OpenGameWithUserSettings(); }
  testing_support::RecordingNotificationsScope page_{false};
};

TEST_F(GameUiInAPage, TheSettingsSayUnderTheReminderSwitchThatAClosedPageCannotRemind) {
  EXPECT_TRUE(AnyNamed("RemindersNote").ActiveSelf());
  EXPECT_EQ(TextOf("RemindersNote"), "Reminders come only while this page is open in a tab");
  CheckEveryPanelThroughTheSwitch();

  vs::VSNotifications::Service().ScheduleNotification(
      std::chrono::seconds(30), vs::VSNotifications::dailNotification(3), true);
  Ui().OpenPanelSettings(true);
  world.Step();
  Click("RemindersToggle");
  world.Step();
  EXPECT_FALSE(world.Store().LoadBool(vs::VSNotifications::kRemindersKey, true));
  std::size_t pending = 99;
  vs::VSNotifications::Service().GetPendingNotifications(
      [&](const auto& requests) { pending = requests.size(); });
  EXPECT_EQ(pending, 0u);
  Click("RemindersToggle");
  world.Step();
  EXPECT_TRUE(world.Store().LoadBool(vs::VSNotifications::kRemindersKey, false));
  EXPECT_EQ(page_.center->asked, 1);
}

TEST_F(GameUi, OnTheDesktopTheReminderSwitchHasNoNote) {
  EXPECT_FALSE(AnyNamed("RemindersNote").ActiveSelf());
}

// The loader's progress lines are the framework's Russian; the splash shows them in the
// player's language, the very first start included.
TEST_F(GameUi, TheSplashShowsTheLoadersLinesInTheChosenLanguage) {
  content::RegisterScenes();
  SceneObject* window = world.Engine().Instantiate("[Tovu] SplashLoadedWindow");
  ASSERT_NE(window, nullptr);
  auto* splash = window->GetComponent<tovu::TovuSplashScreen>();
  ASSERT_NE(splash, nullptr);
  const std::pair<const char*, const char*> lines[] = {
      {"Проверка обновлений...", "Checking for updates..."},
      {"Актуальная версия клиента!", "The game is up to date!"},
      {"Загрузка...", "Loading..."},
      {"Загрузка завершена!", "Loading complete!"},
      {"Level pack... 40%", "Level pack... 40%"},
  };
  for (Language language : {Language::English, Language::Russian}) {
    VSLanguage::Set(language);
    for (const auto& [russian, english] : lines) {
      splash->UpdateStateLoaded(russian);
      EXPECT_EQ(splash->textLoaded->text, language == Language::English ? english : russian);
    }
  }
}

TEST_F(GameUiStartedInRussian, ThePanelsTurnEnglishWithTheSwitch) {
  const std::pair<const char*, const char*> cases[] = {{"RemoveAdsButton", "Remove ads"},
                                                       {"DonateButton", "Support the game"},
                                                       {"AboutButton", "ABOUT"},
                                                       {"LanguageButtonLabel", "LANGUAGE"}};
  for (const auto& [object, text] : cases)
    EXPECT_EQ(TextOf(object), content::game::Tr(text)) << object;
  VSLanguage::Set(Language::English);
  Ui().OpenPanelSettings(true);
  world.Step(2);
  for (const auto& [object, text] : cases) EXPECT_EQ(TextOf(object), text) << object;
}

// Pressed as a player would, A, S and D change nothing in a build without the developer keys;
// --dev (or a debug build) lets them work.
TEST_F(GameUi, DeveloperKeysDoNothingWithoutADebugBuildOrDev) {
  auto* input = world.Engine().GetSystem<InputSystem>();
  auto press = [&](engine::Key key) {
    input->InjectKey(key, true);
    world.Step();
    input->InjectKey(key, false);
    world.Step();
  };
  vs::VSDeveloperKeys::SetEnabled(false);
  const int coins = Manager().Coins();
  press(engine::Key::A);
  press(engine::Key::S);
  press(engine::Key::D);
  EXPECT_EQ(Manager().Coins(), coins);
  EXPECT_EQ(vs::ZRBossBattle::Instance->State(), vs::State::Null);
  ASSERT_TRUE(vs::VSWinScene::Instance);
  EXPECT_FALSE(vs::VSWinScene::Instance->IsRunning());

  vs::VSDeveloperKeys::SetEnabled(true);
  press(engine::Key::A);
  EXPECT_EQ(Manager().Coins(), coins + vs::ZRGameManager::DeveloperCoins);
}

TEST_F(GameUi, TheCoinCounterHoldsTheLargestBalance) {
  Manager().SetCoins(INT_MAX);
  world.Step();
  EXPECT_EQ(Ui().coinsUiText->text, "2b");
  const auto misfits = Misfits("lobby");
  EXPECT_TRUE(misfits.empty()) << misfits.front();
}

// A wall near the tanks marks its lane; reaching them it flashes the screen before the lose
// panel. Set VARDO_SHOT_DIR to keep a picture of the marked lane.
TEST_F(GameUi, AWallNearTheTanksMarksItsLaneAndItsHitFlashesBeforeThePanel) {
  Click("StartButton");
  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Game; }));
  SceneObject* wall = nullptr;
  int lane = -1;
  ASSERT_TRUE(StepUntil([&] {
    for (const auto& o : Manager().CurrentGameLevel()->LevelObjects)
      if (o.Type == vs::LevelObject::TypeObject::Enemy && o.CurrentObject() &&
          o.CurrentObject()->ActiveInHierarchy()) {
        wall = o.CurrentObject();
        lane = o.IdRoad;
        return true;
      }
    return false;
  }));
  Transform* cue = world.Engine()
                       .FindObject("ThreatCues")
                       ->GetTransform()
                       .Find("Danger" + std::to_string(lane + 1));
  ASSERT_NE(cue, nullptr);
  SceneObject* marker = &cue->Owner();
  EXPECT_FALSE(marker->ActiveSelf()) << "no mark while the wall is far";
  const Vec3 tank = Tank(lane).GetTransform().Position();
  Vec3 at = wall->GetTransform().Position();
  wall->GetTransform().SetPosition({at.x, at.y, tank.z + 5});
  world.Step(2);
  EXPECT_TRUE(marker->ActiveSelf());
  Shot("danger-cue");

  ASSERT_TRUE(
      StepUntil([&] { return Manager().CurrentGameplayState() == vs::GameplayState::Lose; }, 20));
  world.Step(2);
  EXPECT_TRUE(Find("HitFlash")) << "the hit shows at once";
  EXPECT_FALSE(Ui().panelLevelLose->ActiveSelf());
  ASSERT_TRUE(StepUntil([&] { return Ui().panelLevelLose->ActiveSelf(); }, 3));
  EXPECT_EQ(Ui().loseReasonText->text, "A wall reached the tanks");
}

// The buy button is grey without the coins, and a tap on it says what is missing; with them it
// buys. After a lost level the lose panel points to the upgrades when one is affordable.
TEST_F(GameUi, UpgradesSayWhenTheCoinsAreShortAndTheLosePanelPointsToThem) {
  Manager().SetCoins(40);
  Ui().OpenUpgrade();
  world.StepSeconds(0.5);
  auto* row = world.Engine().FindObjectOfType<UpgradeRowLook>();
  ASSERT_NE(row, nullptr);
  const engine::Color green = row->buyFace->color;
  EXPECT_FALSE(row->Affordable());
  EXPECT_NE(green, row->buyColour) << "greyed while the coins are short";
  const int level = row->row->currentUpgrade->Level();
  const int experience = row->row->currentUpgrade->Experience();
  row->Buy();
  world.Step();
  EXPECT_TRUE(row->missingPanel->ActiveSelf());
  EXPECT_EQ(row->missing->text, "Need 60 more coins");
  EXPECT_EQ(row->row->currentUpgrade->Experience(), experience);
  world.StepSeconds(UpgradeRowLook::MissingSeconds + 0.2);
  EXPECT_FALSE(row->missingPanel->ActiveSelf());

  Manager().SetCoins(100);
  world.Step();
  EXPECT_EQ(row->buyFace->color, row->buyColour);
  row->Buy();
  EXPECT_EQ(Manager().Coins(), 0);
  EXPECT_EQ(row->row->currentUpgrade->Level() * 1000 + row->row->currentUpgrade->Experience(),
            level * 1000 + experience + 100);

  Ui().SetGameState(GameplayStatus::LevelLose);
  EXPECT_FALSE(Ui().loseUpgradeHint->ActiveSelf()) << "nothing affordable";
  Manager().SetCoins(250);
  Ui().SetGameState(GameplayStatus::LevelLose);
  EXPECT_TRUE(Ui().loseUpgradeHint->ActiveSelf());
}

// The choice outlives the run: the next start reads it from the store, before the locale.
TEST(GameLanguage, TheChoiceSurvivesARestartAndTheLocaleIsTheDefault) {
  EnglishLocale english;
  const auto dir = testing_support::MakeTempDir();
  auto run = [&](const std::function<void()>& body) {
    Engine eng(std::make_unique<SimulatedClock>());
    eng.SetStore(KeyValueStore::Open(dir / "store.db"));
    body();
  };
  run([] {
    EXPECT_EQ(VSLanguage::Current(), Language::English);
    EXPECT_EQ(content::game::Tr("PLAY"), "PLAY");
    VSLanguage::Set(Language::Russian);
    EXPECT_EQ(content::game::Tr("PLAY"), "ИГРАТЬ");
  });
  setenv("LANG", "en_GB.UTF-8", 1);
  run([] {
    EXPECT_EQ(VSLanguage::Current(), Language::Russian);
    EXPECT_EQ(content::game::Tr("PLAY"), "ИГРАТЬ");
    EXPECT_EQ(content::game::Tr("no such text"), "no such text");
  });
  std::filesystem::remove_all(dir);

  const std::pair<const char*, Language> locales[] = {{"ru_RU.UTF-8", Language::Russian},
                                                      {"ru", Language::Russian},
                                                      {"en_US.UTF-8", Language::English},
                                                      {"C", Language::English},
                                                      {"", Language::English}};
  for (const auto& [locale, language] : locales)
    EXPECT_EQ(VSLanguage::FromLocale(locale), language) << locale;
}

}  // namespace
}  // namespace content_test
