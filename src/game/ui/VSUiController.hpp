#pragma once
// The lobby's overlay windows (daily rewards, social, the lobby's right panel). One for the
// whole run, made from the game settings' template at start-up and kept under the singleton
// root.
#include "core/TovuSingleton.hpp"
#include "engine/Ref.hpp"
#include "game/ui/GameplayStatus.hpp"

namespace engine::ui {
class Canvas;
class Text;
}  // namespace engine::ui

namespace vs {

class VSUiController : public tovu::TovuSingleton<VSUiController> {
 public:
  engine::Ref<engine::ui::Canvas> rootCanvas;
  engine::Ref<engine::ui::Canvas> dailyRewardsWindow;
  engine::Ref<engine::ui::Canvas> socialWindow;
  engine::Ref<engine::ui::Canvas> lobbyRightPanelWindow;
  engine::Ref<engine::ui::Text> countSocialLink;
  GameplayStatus currentStatus = GameplayStatus::Loading;

  void Init();
  void HideAllUi();
  void DailyRewards(bool showHide);
  void SocialWindow(bool showHide);
  void LobbyRightPanelWindow(bool showHide);
  void MainMenuWindow(bool showHide);
  void SetGameState(GameplayStatus status);
};

}  // namespace vs
