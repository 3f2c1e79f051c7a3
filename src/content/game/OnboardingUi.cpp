#include "content/game/OnboardingUi.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/Pulse.hpp"
#include "content/game/ThreatCues.hpp"
#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Sprites.hpp"
#include "engine/ui/UiObjects.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/LevelObject.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/onboarding/VSOnBoarding.hpp"
#include "game/tanks/Tanks.hpp"
#include "game/tanks/Tower.hpp"
#include "game/walls/Wall.hpp"

namespace content::game {

namespace {

using namespace engine;
using namespace engine::ui;

constexpr Color kCardDim{0.02f, 0.03f, 0.08f, 0.5f};
constexpr Color kHand = Color::FromRgb(0xfff4e6);
constexpr Color kMinus = Color::FromRgb(0xff5a4e);
constexpr Color kPlus = Color::FromRgb(0x5ef08a);
// Where the tanks' row is on the screen, and the middle tank's centre on it.
constexpr float kTanksRowY = 300;

float LineCount(const std::string& text) {
  return 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
}

// A hand with its index finger up; its tip is the top centre of the sprite.
std::shared_ptr<Sprite> HandSprite() {
  static std::shared_ptr<Sprite> hand;
  if (hand) return hand;
  hand = Sprites::FromCoverage(96, 128, [](float x, float y) {
    auto roundedBox = [&](float x0, float y0, float x1, float y1, float r) {
      const float cx = std::fmin(std::fmax(x, x0 + r), x1 - r);
      const float cy = std::fmin(std::fmax(y, y0 + r), y1 - r);
      return std::hypot(x - cx, y - cy) <= r;
    };
    const bool finger = roundedBox(38, 56, 58, 126, 10);
    const bool palm = roundedBox(22, 6, 86, 76, 16);
    const bool thumb = roundedBox(6, 30, 32, 58, 12);
    return finger || palm || thumb ? 1.0f : 0.0f;
  });
  return hand;
}

Image& Picture(Transform& parent, const std::string& name, std::shared_ptr<Sprite> sprite,
               Vec2 anchor, Vec2 size, Vec2 position, Color color) {
  auto& o = CreateUiObject(name, parent);
  RectOf(o).Place(anchor, size, position);
  auto* image = o.AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return *image;
}

// A lane colour as the game shows it: the colour with its shape's glyph on it.
Image& ColourChip(Transform& parent, const std::string& name, vs::VSColor colour, bool block,
                  Vec2 position, float size) {
  Image& chip = block ? Panel(parent, name, {0.5f, 0.5f}, {size, size}, position,
                              vs::VSColorValue(colour), 14)
                      : Picture(parent, name, Sprites::Circle(96), {0.5f, 0.5f}, {size, size},
                                position, vs::VSColorValue(colour));
  chip.raycastTarget = false;
  Label(chip.GetTransform(), "Symbol", std::string(vs::VSColorSymbolGlyph(colour)),
        static_cast<int>(size * 0.45f),
        {.anchor = {0.5f, 0.5f}, .size = {size, size}, .pos = {0, 0}});
  return chip;
}

// A finger pointing at a screen point, breathing so it catches the eye.
Image& PointingHand(Transform& parent, Vec2 tip) {
  Image& hand =
      Picture(parent, "Hand", HandSprite(), {0.5f, 0}, {96, 128}, {tip.x, tip.y - 128}, kHand);
  RectOf(hand.Owner()).pivot = {0.5f, 1};
  RectOf(hand.Owner()).SetAnchoredPosition(tip);
  hand.Owner().AddComponent<Pulse>()->amplitude = 0.08f;
  return hand;
}

// One screen: a dimmed backdrop that keeps presses off the level, and a card with the step,
// the lesson, a line explaining it and the close button. Returns the card.
Transform& TutorialCard(Transform& root, const std::string& name, const std::string& step,
                        const std::string& title, const std::string& subtitle, float cardHeight,
                        const Ref<vs::VSOnBoarding>& onBoarding);

Transform& Screen(Transform& root, int number, const std::string& title,
                  const std::string& subtitle, float cardHeight,
                  const Ref<vs::VSOnBoarding>& onBoarding) {
  return TutorialCard(
      root, "OnBoard" + std::to_string(number),
      std::to_string(number) + " / " + std::to_string(vs::VSOnBoarding::ScreenCount), title,
      subtitle, cardHeight, onBoarding);
}

Transform& TutorialCard(Transform& root, const std::string& name, const std::string& step,
                        const std::string& title, const std::string& subtitle, float cardHeight,
                        const Ref<vs::VSOnBoarding>& onBoarding) {
  SceneObject& screen = Container(root, name);
  Backdrop(screen.GetTransform(), "Dim", kCardDim);
  Image& card = Panel(screen.GetTransform(), "Card", {0.5f, 1}, {640, cardHeight}, {0, -170},
                      palette::kPanel, 34);
  card.raycastTarget = false;
  Transform& t = card.GetTransform();
  Label(t, "Step", step, 26, {.anchor = {0.5f, 1}, .size = {200, 36}, .pos = {0, -20}},
        palette::kGold);
  const float titleHeight = 46 * LineCount(title);
  Label(t, "Title", title, 36, {.anchor = {0.5f, 1}, .size = {620, titleHeight}, .pos = {0, -64}});
  Label(
      t, "Subtitle", subtitle, 26,
      {.anchor = {0.5f, 1}, .size = {600, 34 * LineCount(subtitle)}, .pos = {0, -80 - titleHeight}},
      palette::kSubtitle, FontWeight::Regular);
  TextButton(
      t, "CloseOnBoard", "GOT IT", {0.5f, 0}, {300, 104}, {0, 28}, palette::kGreen,
      [onBoarding] {
        if (onBoarding) onBoarding->CloseOnBoard();
      },
      40);
  screen.SetActive(false);
  return t;
}

// The tutorial's screens in the order shown; the swipe lesson is the third.
constexpr int kSwipeLesson = 2;
// A lesson waits while a wall is this close to the tanks (a little past the danger mark).
constexpr float kTutorialCalmDistance = DangerCue::DangerDistance + 4;

// The wall nearest the tanks in that lane, or null.
const vs::Wall* NearestWallIn(int lane) {
  const vs::ZRGameManager* manager = vs::ZRGameManager::ExistingInstance();
  const vs::Level* level = manager ? manager->CurrentGameLevel() : nullptr;
  if (!level) return nullptr;
  const vs::Wall* nearest = nullptr;
  for (const vs::LevelObject& o : level->LevelObjects) {
    if (o.Type != vs::LevelObject::TypeObject::Enemy || o.IdRoad != lane) continue;
    const SceneObject* object = o.CurrentObject();
    if (!object || !object->ActiveInHierarchy()) continue;
    const auto* wall = object->GetComponent<vs::Wall>();
    if (wall &&
        (!nearest || wall->GetTransform().Position().z < nearest->GetTransform().Position().z))
      nearest = wall;
  }
  return nearest;
}

// No wall is close to the tanks: a card now takes nothing from the player.
bool TutorialCalm() {
  for (int lane = 0; lane < vs::kLaneCount; ++lane)
    if (DangerCue::NearestWall(lane) < kTutorialCalmDistance) return false;
  return true;
}

// A lane's next wall has another colour than the tower its tank carries: a swipe would help.
bool SwipeNeeded() {
  const vs::ZRGameManager* manager = vs::ZRGameManager::ExistingInstance();
  if (!manager) return true;
  const auto& tanks = manager->SpawnTanks();
  for (int lane = 0; lane < vs::kLaneCount && lane < static_cast<int>(tanks.size()); ++lane) {
    const vs::Wall* wall = NearestWallIn(lane);
    const vs::Tanks* tank = tanks[static_cast<std::size_t>(lane)].Get();
    if (wall && tank && tank->targetTower && tank->targetTower->color != wall->Color()) return true;
  }
  return false;
}

// The first card points at the tank to press: the one whose tower has the colour of the wall
// nearest the tanks (pressing another would heal it). Aimed each time the card shows.
class PressCardAim : public Component {
 public:
  Ref<RectTransform> ring;
  Ref<RectTransform> hand;

  void OnEnable() override {
    const vs::ZRGameManager* manager = vs::ZRGameManager::ExistingInstance();
    Camera* camera = Camera::Main();
    if (!manager || !camera) return;
    const vs::Wall* nearest = nullptr;
    for (int lane = 0; lane < vs::kLaneCount; ++lane)
      if (const vs::Wall* wall = NearestWallIn(lane);
          wall &&
          (!nearest || wall->GetTransform().Position().z < nearest->GetTransform().Position().z))
        nearest = wall;
    if (!nearest) return;
    for (const auto& tank : manager->SpawnTanks()) {
      if (!tank || !tank->targetTower || tank->targetTower->color != nearest->Color()) continue;
      const float x = camera->WorldToScreenPoint(tank->GetTransform().Position()).x -
                      static_cast<float>(engine::Screen::kWidth) * 0.5f;
      for (RectTransform* r : {ring.Get(), hand.Get()})
        if (r) r->SetAnchoredPosition({x, r->AnchoredPosition().y});
      return;
    }
  }
};

void PressScreen(Transform& root, vs::VSOnBoarding& onBoarding) {
  Transform& card =
      Screen(root, 1, "PRESS A TANK TO FIRE", "A tap fires one shot.\nHold it to keep firing.", 420,
             Ref<vs::VSOnBoarding>(onBoarding));
  Transform& screen = *card.Parent();
  // A ring on the middle tank and the finger on it.
  Image& ring = Picture(screen, "Target", Sprites::Ring(128, 10), {0.5f, 0}, {150, 150},
                        {0, kTanksRowY - 75}, palette::kGold);
  ring.Owner().AddComponent<Pulse>();
  Image& hand = PointingHand(screen, {0, kTanksRowY - 10});
  auto* aim = screen.Owner().AddComponent<PressCardAim>();
  aim->ring = &RectOf(ring.Owner());
  aim->hand = &RectOf(hand.Owner());
  onBoarding.onBoard.emplace_back(&screen.Owner());
}

void SwipeScreen(Transform& root, vs::VSOnBoarding& onBoarding) {
  Transform& card =
      Screen(root, 3, "SWIPE TO MOVE\nTHE COLOURS", "Swipe left or right to swap the towers.", 560,
             Ref<vs::VSOnBoarding>(onBoarding));
  // The three towers' colours with an arrow each way between them.
  const vs::VSColor colours[vs::kLaneCount] = {vs::VSColor::Blue, vs::VSColor::Yellow,
                                               vs::VSColor::Red};
  for (int i = 0; i < vs::kLaneCount; ++i)
    ColourChip(card, "Colour" + std::to_string(i + 1), colours[i], false, {(i - 1) * 190.0f, -20},
               96);
  Picture(card, "ArrowLeft", Sprites::Arrow(64), {0.5f, 0.5f}, {44, 44}, {-95, -20}, palette::kGold)
      .GetTransform()
      .SetLocalScale({-1, 1, 1});
  Picture(card, "ArrowRight", Sprites::Arrow(64), {0.5f, 0.5f}, {44, 44}, {95, -20},
          palette::kGold);

  // The finger over the tanks with the swipe's way shown beside it.
  Transform& screen = *card.Parent();
  PointingHand(screen, {0, kTanksRowY + 20});
  Picture(screen, "SwipeLeft", Sprites::Arrow(64), {0.5f, 0}, {70, 70}, {-120, kTanksRowY - 40},
          kHand)
      .GetTransform()
      .SetLocalScale({-1, 1, 1});
  Picture(screen, "SwipeRight", Sprites::Arrow(64), {0.5f, 0}, {70, 70}, {120, kTanksRowY - 40},
          kHand);
  onBoarding.onBoard.emplace_back(&screen.Owner());
}

void ColourScreen(Transform& root, vs::VSOnBoarding& onBoarding) {
  Transform& card = Screen(root, 2, "SAME COLOUR HURTS,\nANOTHER COLOUR HEALS",
                           "Its own colour takes hit points off,\nany other colour adds them.", 640,
                           Ref<vs::VSOnBoarding>(onBoarding));
  // Left: a blue shot at a blue wall takes hit points off. Right: a red shot at it adds some.
  struct Example {
    const char* name;
    vs::VSColor shot;
    const char* sign;
    Color signColour;
    const char* caption;
    float x;
  };
  const Example examples[2] = {
      {"Hurts", vs::VSColor::Blue, "\u2212", kMinus, "HURTS", -150},
      {"Heals", vs::VSColor::Red, "+", kPlus, "HEALS", 150},
  };
  for (const Example& e : examples) {
    auto& group = CreateUiObject(e.name, card);
    RectOf(group).Place({0.5f, 0.5f}, {280, 240}, {e.x, -64});
    Transform& g = group.GetTransform();
    ColourChip(g, "Shot", e.shot, false, {-90, 40}, 56);
    Picture(g, "Arrow", Sprites::Arrow(64), {0.5f, 0.5f}, {36, 36}, {-38, 40}, kHand);
    ColourChip(g, "Wall", vs::VSColor::Blue, true, {50, 40}, 110);
    Label(g, "Sign", e.sign, 64, {.anchor = {0.5f, 0.5f}, .size = {80, 80}, .pos = {112, 92}},
          e.signColour);
    Label(g, "Caption", e.caption, 26, {.anchor = {0.5f, 0.5f}, .size = {280, 40}, .pos = {0, -60}},
          e.signColour);
  }
  onBoarding.onBoard.emplace_back(&card.Parent()->Owner());
}

// The fights' cards, each the first time its fight comes.
void FightCards(Transform& root, vs::VSOnBoarding& onBoarding) {
  const Ref<vs::VSOnBoarding> owner(onBoarding);
  Transform& boss =
      TutorialCard(root, "BossCard", "BOSS FIGHT", "TAP FAST TO CHARGE\nTHE GAUGE",
                   "Keep tapping: while you tap, you strike.\nStop, and the boss strikes.\n"
                   "The fuller the gauge, the more coins.",
                   520, owner);
  onBoarding.bossCard = &boss.Parent()->Owner();
  Transform& duel =
      TutorialCard(root, "DuelCard", "DUEL", "ONE TAP A STRIKE",
                   "Tap once when the needle points\nat a bright zone: x5 pays most.\n"
                   "Three strikes win, 5 s for each.",
                   520, owner);
  onBoarding.duelCard = &duel.Parent()->Owner();
}

}  // namespace

vs::VSOnBoarding* BuildOnboarding(Transform& canvasRoot) {
  SceneObject& root = Container(canvasRoot, "OnBoarding");
  // Later siblings draw on top: the tutorial covers every panel built before it.
  root.GetTransform().SetAsLastSibling();
  auto* onBoarding = root.AddComponent<vs::VSOnBoarding>();
  // Pressing first, then what colours do, then swiping, which no level asks for before the
  // sixth: its lesson waits until a lane's wall needs another tower.
  PressScreen(root.GetTransform(), *onBoarding);
  ColourScreen(root.GetTransform(), *onBoarding);
  SwipeScreen(root.GetTransform(), *onBoarding);
  FightCards(root.GetTransform(), *onBoarding);
  onBoarding->due = [](int index) {
    return TutorialCalm() && (index != kSwipeLesson || SwipeNeeded());
  };
  return onBoarding;
}

std::function<void()> ReplayTutorialAction() {
  return [] {
    if (!Engine::Exists()) return;
    if (auto* onBoarding = Engine::Get().FindObjectOfType<vs::VSOnBoarding>()) onBoarding->Reset();
  };
}

}  // namespace content::game
