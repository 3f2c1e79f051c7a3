#include "content/game/UpgradeRowLook.hpp"

#include <cmath>
#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/Texts.hpp"
#include "engine/Time.hpp"
#include "engine/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/ui/VSLanguage.hpp"
#include "game/upgrades/Upgrade.hpp"
#include "game/upgrades/UpgradeUI.hpp"

namespace content::game {

namespace {

using namespace engine;

constexpr Color kUnaffordable = Color::FromRgb(0x5b6478);

// The rows are made in tank order: the left, the middle and the right tank.
const char* UpgradeRowPlace(int lane) {
  switch (lane) {
    case 0:
      return "LEFT TANK";
    case 1:
      return "MIDDLE TANK";
    default:
      return "RIGHT TANK";
  }
}

int UpgradeRowCoins() {
  const vs::ZRGameManager* manager = vs::ZRGameManager::ExistingInstance();
  return manager ? manager->Coins() : 0;
}

}  // namespace

bool UpgradeRowLook::Affordable() const {
  return row && row->currentUpgrade && UpgradeRowCoins() >= row->currentUpgrade->Cost;
}

void UpgradeRowLook::Buy() {
  if (!row) return;
  if (!Affordable() && row->currentUpgrade && missing) {
    const int lacking = row->currentUpgrade->Cost - UpgradeRowCoins();
    missing->text = vs::VSLanguage::Format(Tr("Need {0} more coins"), std::to_string(lacking));
    ShowNote(palette::kRedButton);
    missingLeft_ = MissingSeconds;
  }
  const vs::Upgrade* upgrade = row->currentUpgrade;
  const int levelBefore = upgrade ? upgrade->Level() : 0;
  const int experienceBefore = upgrade ? upgrade->Experience() : 0;
  // The row itself plays the fail sound and animation when the coins are short.
  row->Upgrades();
  // What the tap bought: a step toward the next level, or the level itself.
  if (upgrade && missing &&
      (upgrade->Level() != levelBefore || upgrade->Experience() != experienceBefore)) {
    missing->text = BoughtText(levelBefore, experienceBefore, *upgrade);
    ShowNote(palette::kGreen);
    missingLeft_ = MissingSeconds;
  }
  Refresh();
}

void UpgradeRowLook::ShowNote(engine::Color colour) {
  if (!missingPanel) return;
  if (auto* panel = missingPanel->GetComponent<ui::Image>()) panel->color = colour;
  missingPanel->SetActive(true);
}

std::string UpgradeRowLook::BoughtText(int levelBefore, int experienceBefore,
                                       const vs::Upgrade& now) {
  const bool levelUp = now.Level() > levelBefore;
  std::string text = vs::VSLanguage::Format(
      Tr(levelUp ? "GUN lvl. {0}! Damage {1}" : "+{0} toward level {1}"),
      std::to_string(levelUp ? now.Level() : now.Experience() - experienceBefore));
  const std::string second = std::to_string(levelUp ? now.Damage() : now.Level() + 1);
  if (const auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, second);
  return text;
}

void UpgradeRowLook::Start() {
  const int lane = GetTransform().GetSiblingIndex();
  if (caption) caption->text = Tr(UpgradeRowPlace(lane));
  // The sibling index doubles as the lane; the check keeps the cast inside the lane colours.
  if (laneMark && lane < vs::kLaneCount)
    laneMark->color = vs::VSColorValue(static_cast<vs::VSColor>(lane));
  if (missingPanel) missingPanel->SetActive(false);
  Refresh();
}

void UpgradeRowLook::Refresh() {
  if (!row || !row->currentUpgrade) return;
  const vs::Upgrade& upgrade = *row->currentUpgrade;
  const int generation = vs::VSLanguage::Generation();
  if (nextLevel && (upgrade.Level() != shownLevel_ || generation != shownGeneration_)) {
    shownLevel_ = upgrade.Level();
    nextLevel->text =
        vs::VSLanguage::Format(Tr("Damage {0}, next level +1"), std::to_string(upgrade.Damage()));
  }
  if (caption && generation != shownGeneration_)
    caption->text = Tr(UpgradeRowPlace(GetTransform().GetSiblingIndex()));
  // Stored only after both texts have compared against it, or the caption would miss a language
  // change.
  shownGeneration_ = generation;
  const int affordable = Affordable() ? 1 : 0;
  if (buyFace && affordable != shownAffordable_) {
    shownAffordable_ = affordable;
    buyFace->color = affordable ? buyColour : kUnaffordable;
    if (buyLip) buyLip->color = Color::Lerp(buyFace->color, Color::Black(), 0.35f);
  }
}

void UpgradeRowLook::Update() {
  Refresh();
  if (missingLeft_ <= 0 || !buyFace) return;
  auto* rect = buyFace->Owner().GetComponent<ui::RectTransform>();
  if (!rect) return;
  // The rest place is taken once, before the first offset is applied, so a second tap in mid-shake
  // cannot shift the button for good.
  if (!facePlaced_) {
    facePlace_ = rect->AnchoredPosition();
    facePlaced_ = true;
  }
  // The drawer works in the lobby at full speed; real time keeps it right during a pause too.
  missingLeft_ -= Time::UnscaledDeltaTime();
  // Of the 1.6 seconds the shake takes the first 0.4, while more than 1.2 are left, moving at most
  // 8 units either way; after that the offset is 0 and the button is back at rest.
  const float shake = missingLeft_ > MissingSeconds - 0.4f ? std::sin(missingLeft_ * 60.0f) * 8 : 0;
  rect->SetAnchoredPosition({facePlace_.x + shake, facePlace_.y});
  if (missingLeft_ <= 0 && missingPanel) missingPanel->SetActive(false);
}

}  // namespace content::game
