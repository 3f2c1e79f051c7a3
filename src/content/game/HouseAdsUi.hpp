#pragma once
// The house ads on screen: the interstitial card (a tip or the remove-ads offer, its close
// button after three seconds), the rewarded card with its countdown and skip button, and the
// banner strip along the bottom edge. One canvas over every other, kept across scenes; it
// reads the desktop ads module every frame and hands the player's close and skip back.
#include <memory>

#include "engine/Component.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "services/ads/HouseAds.hpp"

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

namespace content::game {

class HouseAdsUi : public engine::Component {
 public:
  static constexpr const char* CanvasName = "HouseAdsCanvas";
  static constexpr int SortingOrder = 100;

  std::weak_ptr<services::HouseAds> ads;
  engine::Ref<engine::SceneObject> interstitial;
  engine::Ref<engine::SceneObject> rewarded;
  engine::Ref<engine::SceneObject> banner;
  engine::Ref<engine::SceneObject> closeButton;
  engine::Ref<engine::ui::Text> closeIn;
  engine::Ref<engine::ui::Text> countdown;
  engine::Ref<engine::ui::Text> tip;

  void Update() override;

  // Makes the canvas in the persistent scene unless it is there already.
  static void Ensure(const std::shared_ptr<services::HouseAds>& service);

 private:
  services::HouseAds::Showing shown_ = services::HouseAds::Showing::None;
  int lastCountdown_ = -1;
  int lastCloseIn_ = -1;
  int interstitialsShown_ = 0;
};

}  // namespace content::game
