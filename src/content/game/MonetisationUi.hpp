#pragma once
// The game's ad and purchase controls: the shop rows under the settings ("Remove ads" with its
// price, hidden once owned, "Support the game" and a pack of coins), the rewarded "Watch an ad: x2
// coins" button of the level-completed panel, the loading panel the between-levels interstitial
// waits behind, and the flow from one level to the next through it.
#include <functional>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Math.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Transform.hpp"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace vs {
class VSUiManager;
}

namespace content::game {

inline constexpr const char* kRemoveAdsProductId = "vs.remove_ads";
inline constexpr const char* kDonateProductId = "vs.donate";
inline constexpr const char* kCoinPackProductId = "vs.coins_5000";
inline constexpr int kCoinPackCoins = 5000;

// The shop section of the settings card, centred at `at`; the purchase processors on the
// canvas (always active, so they register while the panel is closed).
void BuildShopRows(engine::Transform& settingsCard, engine::Vec2 at, engine::Transform& canvas);

// The rewarded button between the coin line and the LOBBY/NEXT buttons of the completed card,
// and the ads manager with its loading panel on the canvas.
void BuildWatchAdButton(engine::Transform& completedCard, engine::Transform& canvas,
                        vs::VSUiManager& ui);

// What NEXT and RETRY do: the next level, after an interstitial when one is due.
std::function<void()> BetweenLevelsAction();

// Shows the banner while its object is shown (the lobby, the level results).
class BannerWhileShown : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

// Shows its target while the removal of ads is owned (the shop's thank-you line). It sits on
// an object that stays active, so it hears every later purchase.
class ShowWhenAdsRemoved : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription subscription_;
};

// The rewarded button: one ad per completed level; watched to the end, the level's coins are
// paid once more; skipped, nothing.
class WatchAdForCoins : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> coinsText;  // the panel's coin line, rewritten after the reward

  void OnEnable() override;
  void Watch();

 private:
  int offer_ = 0;  // tells one panel opening from the next
};

}  // namespace content::game
