#pragma once
// Shows an interstitial behind a loading panel. ShowAdsInterstitial asks the ads module
// directly; ShowBetweenLevels is the game's flow from one level to the next: it counts the
// level, and when the pacing rules allow one, shows an interstitial behind the panel through
// the ad controller before it goes on.
#include <functional>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/Ref.hpp"
#include "engine/Routine.hpp"
#include "engine/RunState.hpp"
#include "engine/SceneObject.hpp"
#include "game/ads/VSAdPacing.hpp"

namespace vs {

class VSAdsManager : public engine::Component {
 public:
  // Sessions (game starts) so far, in the store.
  static constexpr const char* SessionsKey = "VS_AdsSessions";

  // The first live VSAdsManager.
  // The run's (engine/RunState.hpp): each engine starts with none.
  static constexpr engine::RunRef<VSAdsManager> Instance{};
  engine::Ref<engine::SceneObject> PanelLoaded;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void ShowAdsInterstitial();
  // Goes on with `then` once the interstitial (if one is due) is over; `then` runs once.
  void ShowBetweenLevels(std::function<void()> then);
  // The situation the pacing judges now.
  VSAdPacing::Situation Situation() const;
  bool InterstitialShowing() const { return showing_; }

 private:
  engine::Routine ShowAds();
  engine::Routine ShowBetweenLevelsRoutine(std::function<void()> then);
  void AdEnded(const std::string& network, const std::string& placement);

  bool firstSession_ = true;
  bool showing_ = false;
  int levelsSinceInterstitial_ = 0;
  double lastAdEndedAt_ = -1;  // real time; below 0: no ad yet this session
  engine::Subscription interstitialEnded_;
  engine::Subscription rewardedCompleted_;
  engine::Subscription rewardedSkipped_;
};

}  // namespace vs
