#include "content/FrameworkUi.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "boot/TovuLoader.hpp"
#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/StackLayout.hpp"
#include "content/game/Texts.hpp"
#include "engine/Application.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/UrlForLog.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/ui/VSLanguage.hpp"
#include "services/analytics/AnalyticsServices.hpp"
#include "settings/TovuElementUserSetup.hpp"
#include "settings/TovuSettingsUi.hpp"
#include "ui/TovuUiManager.hpp"
#include "ui/TovuUiToggle.hpp"
#include "util/TovuFps.hpp"

namespace content {

namespace {

using content::game::FormatLabel;
using content::game::Label;
using content::game::Placement;
using content::game::TextButton;
using content::game::Tr;
using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vec2;
namespace palette = content::game::palette;

constexpr const char* kFrameworkCanvas = "[Tovu] UiCanvas";
constexpr const char* kAboutWindow = "[Tovu] AboutWindow";
constexpr const char* kDebugWindow = "[Tovu] DebugWindow";
constexpr const char* kUserSetupRow = "[Tovu] UserSetupRow";
constexpr Color kFrameworkDim{0.02f, 0.03f, 0.08f, 0.7f};
constexpr Color kFrameworkButton = Color::FromRgb(0x3d6fd9);
// A user setting's row spans the settings card less its 40 px margins.
constexpr float kUserSetupRowWidth = 580;

// Draws the switch as a pill, once per state, and returns the same sprite on later calls. On is a
// filled pill with a round hole at the right; off is an outline with a solid knob at the left, so
// the state reads from the shape alone.
std::shared_ptr<engine::ui::Sprite> UserToggleSprite(bool on) {
  static std::shared_ptr<engine::ui::Sprite> sprites[2];
  auto& s = sprites[on ? 1 : 0];
  if (s) return s;
  s = engine::ui::Sprites::FromCoverage(128, 64, [on](float x, float y) {
    const float r = 30, cy = 32;
    // Clamping x to 32..96 finds the nearest point on the pill's middle line, so d is the distance
    // from that line and one radius rounds both ends. At x 10, y 32 the nearest point is x 32 and
    // d is 22, inside the radius of 30.
    const float cx = std::fmin(std::fmax(x, 32.0f), 96.0f);
    const float d = std::hypot(x - cx, y - cy);
    const float knob = std::hypot(x - (on ? 96.0f : 32.0f), y - cy);
    if (knob < 22) return on ? 0.0f : 1.0f;
    if (d > r) return 0.0f;
    if (on) return knob < 26 ? 0.0f : 1.0f;
    // Off keeps only the outer 5 px of the pill, d from 25 to 30. The knob ends at 22, which
    // leaves a clear gap of 3 px between knob and rim.
    return d > r - 5 ? 1.0f : 0.0f;
  });
  return s;
}

void BackToPreviousWindow() {
  if (auto* manager = tovu::TovuUiManager::ExistingInstance()) manager->OpenLastWindow();
}

// A full-screen window: a dim backdrop that keeps clicks off the game, and a card.
Transform& FrameworkWindowCard(SceneObject& root, Vec2 size) {
  engine::ui::RectOf(root).Stretch();
  content::game::Backdrop(root.GetTransform(), "Dim", kFrameworkDim);
  return content::game::Panel(root.GetTransform(), "Card", {0.5f, 0.5f}, size, {0, 0},
                              palette::kPanel, 34)
      .GetTransform();
}

void BuildFrameworkCanvas(SceneObject& root) {
  // 900 puts this canvas above the splash's loaded window at 20 and below the debug console at
  // 1000. The frame-rate readout reuses this builder and then raises itself to 990.
  root.AddComponent<engine::ui::Canvas>()->sortingOrder = 900;
  root.AddComponent<engine::ui::RectTransform>();
  root.GetComponent<engine::ui::Canvas>()->PlaceOnScreen();
}

void BuildAboutWindow(SceneObject& root) {
  root.AddComponent<engine::ui::RectTransform>();
  Transform& card = FrameworkWindowCard(root, {600, 520});
  Label(card, "Title", "VARDO SIEGE", 56,
        {.anchor = {0.5f, 0.5f}, .size = {560, 80}, .pos = {0, 170}}, palette::kGold);
  FormatLabel(card, "Version", "Version {0}", engine::Application::Version(), 30,
              {.anchor = {0.5f, 0.5f}, .size = {560, 50}, .pos = {0, 90}});
  Label(card, "Maker", "A Tovu game", 28,
        {.anchor = {0.5f, 0.5f}, .size = {560, 44}, .pos = {0, 40}}, palette::kSubtitle,
        content::game::FontWeight::Regular);
  if (engine::Application::IsDebugBuild())
    TextButton(
        card, "DebugButton", "DEBUG", {0.5f, 0.5f}, {260, 96}, {0, -70}, palette::kOrange,
        [] { OpenFrameworkWindow("Debug"); }, 34);
  TextButton(card, "BackButton", "BACK", {0.5f, 0.5f}, {260, 96}, {0, -185}, kFrameworkButton,
             &BackToPreviousWindow, 34);
}

// What a developer asks first: the build, the start count, and where analytics go.
class FrameworkDebugReadout : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> label;
  // Takes a snapshot each time the component is enabled; the figures do not move while the window
  // stays open. The check on label covers an enable that comes before BuildDebugWindow has set it.
  void OnEnable() override {
    if (!label) return;
    std::string text = Tr("Build") + ": " + engine::Application::Version() +
                       (engine::Application::IsDebugBuild() ? " debug" : " release");
    if (auto* store = engine::Engine::CurrentStore())
      text += "\n" + Tr("Starts") + ": " +
              std::to_string(store->LoadInt(tovu::TovuLoader::StartCounterKey, 0));
    for (auto* outbox : {services::AnalyticsServices::GameAnalyticsOutbox(),
                         services::AnalyticsServices::AdjustOutbox()}) {
      // An outbox that does not exist gets no line, so the text has between one and four lines.
      if (!outbox) continue;
      text += "\n" + outbox->Service() + ": " + std::to_string(outbox->Pending().size()) + " " +
              Tr("kept") + ", " +
              (outbox->CollectorUrl().empty() ? Tr("no collector")
                                              : engine::UrlForLog(outbox->CollectorUrl()));
    }
    label->text = text;
  }
};

void BuildDebugWindow(SceneObject& root) {
  root.AddComponent<engine::ui::RectTransform>();
  Transform& card = FrameworkWindowCard(root, {640, 560});
  Label(card, "Title", "DEBUG", 50, {.anchor = {0.5f, 0.5f}, .size = {560, 70}, .pos = {0, 210}},
        palette::kOrange);
  auto& info =
      Label(card, "Info", "", 24, {.anchor = {0.5f, 0.5f}, .size = {580, 150}, .pos = {0, 30}},
            Color::White(), content::game::FontWeight::Regular);
  info.alignment = engine::ui::TextAnchor::UpperLeft;
  root.AddComponent<FrameworkDebugReadout>()->label = &info;
  TextButton(card, "FpsButton", "FPS (F3)", {0.5f, 0.5f}, {260, 90}, {-140, -150}, palette::kGrey,
             &tovu::TovuFpsHotkey::Toggle, 30);
  TextButton(card, "BackButton", "BACK", {0.5f, 0.5f}, {260, 90}, {140, -150}, kFrameworkButton,
             &BackToPreviousWindow, 30);
}

void BuildUserSetupRow(SceneObject& root) {
  engine::ui::RectOf(root).sizeDelta = {kUserSetupRowWidth, 76};
  auto& caption = Label(root.GetTransform(), "Name", "", 30,
                        {.anchor = {0, 0.5f}, .size = {400, 60}, .pos = {0, 0}});
  caption.alignment = engine::ui::TextAnchor::MiddleLeft;
  auto& o = engine::ui::CreateUiObject("Toggle", root.GetTransform());
  engine::ui::RectOf(o).Place({1, 0.5f}, {150, 76}, {0, 0});
  auto* image = o.AddComponent<engine::ui::Image>();
  image->color = Color::FromRgb(0x8ef0a8);
  auto* toggle = o.AddComponent<tovu::TovuUiToggle>();
  toggle->imageController = image;
  toggle->onToggle = UserToggleSprite(true);
  toggle->offToggle = UserToggleSprite(false);
  // The click handler holds a Ref, not the raw pointer, and tests it on every click, so a click
  // does nothing once the Ref is empty.
  engine::Ref<tovu::TovuUiToggle> self(toggle);
  o.AddComponent<engine::ui::Button>()->onClick += [self] {
    if (self) self->Click();
  };
  auto* element = root.AddComponent<tovu::TovuElementUserSetup>();
  element->nameSetup = &caption;
  element->toggle = toggle;
}

// The rows show the player's language; the asset keeps the English names. Written right after
// the menu has made its rows (both start on the panel's first showing), and again whenever the
// language changes.
class TranslatedUserSetupNames : public engine::Component {
 public:
  void Start() override { Write(); }
  void Update() override {
    if (written_ != vs::VSLanguage::Generation()) Write();
  }

 private:
  void Write() {
    written_ = vs::VSLanguage::Generation();
    for (auto* element : Owner().GetComponentsInChildren<tovu::TovuElementUserSetup>(true))
      if (element->nameSetup && element->CurrentSetup())
        element->nameSetup->text = Tr(element->CurrentSetup()->Name);
  }
  int written_ = -1;
};

}  // namespace

void RegisterFrameworkTemplates() {
  engine::Engine::RegisterTemplate(kFrameworkCanvas, &BuildFrameworkCanvas);
  engine::Engine::RegisterTemplate(kAboutWindow, &BuildAboutWindow);
  engine::Engine::RegisterTemplate(kDebugWindow, &BuildDebugWindow);
  engine::Engine::RegisterTemplate(kUserSetupRow, [](SceneObject& root) {
    // BuildUserSetupRow sizes the rect in its first line, so the RectTransform has to be there
    // before the call.
    root.AddComponent<engine::ui::RectTransform>();
    BuildUserSetupRow(root);
  });
  engine::Engine::RegisterTemplate(tovu::TovuFps::TemplateName, [](SceneObject& root) {
    BuildFrameworkCanvas(root);
    root.GetComponent<engine::ui::Canvas>()->sortingOrder = 990;
    // A dark strip under the line keeps it readable over the coins.
    auto& strip = engine::ui::CreateUiObject("Backing", root.GetTransform());
    // With both anchors and the pivot at the top left, the position is that corner's offset from
    // the canvas's corner: {3, -40} is 3 to the right and 40 down.
    auto& stripRect = engine::ui::RectOf(strip);
    stripRect.anchorMin = {0, 1};
    stripRect.anchorMax = {0, 1};
    stripRect.pivot = {0, 1};
    stripRect.sizeDelta = {250, 25};
    stripRect.SetAnchoredPosition({3, -40});
    auto* backing = strip.AddComponent<engine::ui::Image>();
    backing->color = {0, 0, 0, 0.6f};
    backing->raycastTarget = false;
    auto& readout = engine::ui::CreateUiObject("Readout", root.GetTransform());
    // x 5, y 40 from the top left, 100 by 25, on one line.
    auto& rect = engine::ui::RectOf(readout);
    rect.anchorMin = {0, 1};
    rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    rect.sizeDelta = {100, 25};
    rect.SetAnchoredPosition({5, -40});
    auto* text = readout.AddComponent<engine::ui::Text>("AVG:0; MIN:0; MAX:0", 20);
    // The line is wider than its rect of 100, so wrapping would break it up; without wrapping the
    // text runs on over the 250 wide strip.
    text->wrap = false;
    text->alignment = engine::ui::TextAnchor::UpperLeft;
    text->raycastTarget = false;
    root.AddComponent<tovu::TovuFps>()->label = text;
  });
}

void BuildUserSettingsRows(Transform& card, float firstRowY, float step) {
  // A container the width of the card: the rows line up with the game's own switches.
  auto& section = content::game::Container(card, "UserSettings");
  auto& rows = content::game::Container(section.GetTransform(), "Rows");
  engine::ui::RectOf(rows).Place({0.5f, 0.5f}, {kUserSetupRowWidth, 76}, {0, firstRowY});
  auto* layout = rows.AddComponent<content::game::StackLayout>();
  layout->step = {0, -step};
  // Rows go downwards from the first instead of spreading round the container's middle. With
  // firstRowY 100 and step 90 they lie at 100, 10 and -80.
  layout->centred = false;
  auto* menu = section.AddComponent<tovu::TovuSettingsUi>();
  menu->setupElementTemplate = {kUserSetupRow};
  menu->contentMenuSetup = &rows;
  // Added after the menu because its Start has to find the rows the menu has made.
  section.AddComponent<TranslatedUserSetupNames>();
}

void BuildAboutButton(Transform& card, Vec2 at, Vec2 size) {
  TextButton(
      card, "AboutButton", "ABOUT", {0.5f, 0.5f}, size, at, kFrameworkButton,
      [] { OpenFrameworkWindow("About"); }, 32);
}

void OpenFrameworkWindow(const char* group) {
  auto* manager = tovu::TovuUiManager::ExistingInstance();
  if (!manager) return;
  // The windows are made on first use, and this must come before the search by name, which needs
  // them to exist.
  if (!manager->WindowsCreated()) manager->InitWindows();
  manager->InitWindowFindByName(group);
}

}  // namespace content
