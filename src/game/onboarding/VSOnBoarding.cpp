#include "game/onboarding/VSOnBoarding.hpp"

#include <functional>
#include <string>

#include "core/TovuLog.hpp"
#include "engine/Engine.hpp"
#include "engine/KeyValueStore.hpp"
#include "engine/Time.hpp"
#include "engine/Waits.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/ui/VSUiManager.hpp"
#include "game/winscene/VSWinScene.hpp"

namespace vs {

bool VSOnBoarding::IsCompleted() {
  auto* store = engine::Engine::CurrentStore();
  return store && store->LoadBool(ZRGameManager::OnBoardKey, false);
}

void VSOnBoarding::StartOnBoards() {
  ++levelStarts_;
  levelStartedAt_ = engine::Time::GameTime();
  if (IsCompleted() || running_) return;
  running_ = true;
  RunOnBoards().Forget();
}

bool VSOnBoarding::Ready(int index) const {
  // A lesson about walls and tanks is shown while a level is played, never over the boss
  // battle, a results panel or the pause panel, nor while the camera still flies back to the
  // track: a screen that falls due then waits until play has settled, or for the next level.
  // Without a gameplay manager there is no level to wait for.
  if (!ZRGameManager::HasInstance()) return !due || due(index);
  if (const VSUiManager* ui = VSUiManager::Instance()) {
    if (!ui->PlaySettled()) return false;
  } else if (ZRGameManager::CurrentState() != GameplayState::Game) {
    return false;
  }
  if (levelStarts_ <= shownAtStart_) return false;
  if (engine::Time::GameTime() - levelStartedAt_ < FirstDelay) return false;
  return !due || due(index);
}

engine::Task<> VSOnBoarding::RunOnBoards() {
  // The component may go with its scene while this waits: touch nothing of it once it is gone.
  engine::Ref<VSOnBoarding> self(this);
  co_await engine::wait::Seconds(FirstDelay);
  if (!self) co_return;
  for (int shown = 0; shown < ScreenCount; ++shown) {
    if (shown > 0) {
      co_await engine::wait::Seconds(NextDelay);
      if (!self) co_return;
      ++_numberCurrentOnBoard;
    }
    const int index = _numberCurrentOnBoard;
    // Named, not a temporary inside the co_await: GCC 12 destroys such a lambda twice, and
    // this one holds a Ref.
    const std::function<bool()> ready = [self, index] { return !self || self->Ready(index); };
    if (!ready()) {
      co_await engine::wait::Until(ready);
      if (!self) co_return;
    }
    engine::Ref<engine::SceneObject> screen(ShowOnBoard());
    shownAtStart_ = levelStarts_;
    if (!screen) continue;
    std::function<bool()> closed = [screen] { return !screen || !screen->ActiveSelf(); };
    co_await engine::wait::Until(closed);
    if (!self) co_return;
  }
  running_ = false;
  if (auto* manager = ZRGameManager::ExistingInstance()) manager->SetIsPauseGamePlay(false);
  if (auto* store = engine::Engine::CurrentStore())
    store->SaveBool(ZRGameManager::OnBoardKey, true);
}

engine::SceneObject* VSOnBoarding::ShowOnBoard() {
  const int index = _numberCurrentOnBoard;
  const bool inRange = index >= 0 && index < static_cast<int>(onBoard.size());
  engine::SceneObject* screen = inRange ? onBoard[static_cast<std::size_t>(index)].Get() : nullptr;
  if (!screen) {
    tovu::TovuLog::LogError(Owner().Name(), "No tutorial screen at index " + std::to_string(index) +
                                                " (" + std::to_string(onBoard.size()) +
                                                " authored)");
    return nullptr;
  }
  _currentOnBoard = screen;
  screen->SetActive(true);
  if (auto* manager = ZRGameManager::ExistingInstance()) manager->SetIsPauseGamePlay(true);
  if (auto* ui = VSUiManager::Instance()) ui->CloseAllPanel();
  return screen;
}

void VSOnBoarding::Update() {
  if (fightCard_) return;
  const ZRGameManager* manager = ZRGameManager::ExistingInstance();
  if (!manager || manager->CurrentGameplayState() != GameplayState::Win) return;
  // The first boss fight is the first level's; it is introduced as the fighters jump.
  if (const ZRBossBattle* battle = ZRBossBattle::Instance.Get();
      battle && battle->State() == State::BossJump && manager->Level() == 0)
    ShowFightCard(bossCard.Get(), BossCardKey);
  // The first duel ends the fifth level; it is introduced before its first strike is awaited.
  if (const VSWinScene* duel = VSWinScene::Instance.Get();
      duel && duel->IsRunning() && !duel->isTickTimer && duel->countAttack == 0 &&
      manager->Level() == VSWinScene::DuelEvery - 1)
    ShowFightCard(duelCard.Get(), DuelCardKey);
}

void VSOnBoarding::ShowFightCard(engine::SceneObject* card, std::string_view key) {
  auto* store = engine::Engine::CurrentStore();
  if (!card || !store || store->LoadBool(key, false)) return;
  store->SaveBool(key, true);
  fightCard_ = card;
  card->SetActive(true);
  engine::Time::SetTimeScale(0);
}

void VSOnBoarding::CloseOnBoard() {
  if (fightCard_) {
    fightCard_->SetActive(false);
    fightCard_ = nullptr;
    engine::Time::SetTimeScale(1);
    return;
  }
  if (_currentOnBoard) _currentOnBoard->SetActive(false);
  // The setter also resumes the running level's objects.
  if (auto* manager = ZRGameManager::ExistingInstance()) manager->SetIsPauseGamePlay(false);
  // The card closed the play panels (coins, progress, pause button): play shows them again.
  if (auto* ui = VSUiManager::Instance()) ui->ReopenPanels();
}

void VSOnBoarding::Reset() {
  _numberCurrentOnBoard = 0;
  if (auto* store = engine::Engine::CurrentStore()) {
    store->SaveBool(ZRGameManager::OnBoardKey, false);
    store->SaveBool(BossCardKey, false);
    store->SaveBool(DuelCardKey, false);
  }
}

}  // namespace vs
