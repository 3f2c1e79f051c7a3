/*
 * Shows and hides the lobby's windows, keeping the right panel opposite to the other two: opening
 * daily rewards or social hides it, closing either shows it.
 */
#include "game/ui/VSUiController.hpp"

#include "engine/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace vs {

namespace {

// Activates the window's object and switches its canvas on or off.
void ShowWindow(const engine::Ref<engine::ui::Canvas>& window, bool show) {
  if (!window) return;
  // Hiding switches off only the canvas and leaves the object active, while HideAllUi deactivates
  // whole objects.
  window->Owner().SetActive(true);
  window->SetEnabled(show);
}

}  // namespace

void VSUiController::Init() {
  ToRootForSingletons();
  HideAllUi();
}

void VSUiController::HideAllUi() {
  if (dailyRewardsWindow) dailyRewardsWindow->Owner().SetActive(false);
  if (lobbyRightPanelWindow) lobbyRightPanelWindow->Owner().SetActive(false);
}

void VSUiController::DailyRewards(bool showHide) {
  ShowWindow(dailyRewardsWindow, showHide);
  LobbyRightPanelWindow(!showHide);
}

void VSUiController::SocialWindow(bool showHide) {
  ShowWindow(socialWindow, showHide);
  LobbyRightPanelWindow(!showHide);
}

void VSUiController::LobbyRightPanelWindow(bool showHide) {
  ShowWindow(lobbyRightPanelWindow, showHide);
}

void VSUiController::MainMenuWindow(bool showHide) { LobbyRightPanelWindow(showHide); }

void VSUiController::SetGameState(GameplayStatus status) {
  // Tested against the old status before it is overwritten, so the panel is hidden here only on
  // leaving the main menu; a change from Gameplay to PauseGame leaves it alone.
  if (currentStatus == GameplayStatus::MainMenu && status != GameplayStatus::MainMenu)
    LobbyRightPanelWindow(false);
  currentStatus = status;
  if (status == GameplayStatus::MainMenu) LobbyRightPanelWindow(true);
}

}  // namespace vs
